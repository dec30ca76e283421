/*
 * A Qt widget that draws the news list and turns input into the list's signals. ListMultipleModel
 * holds the rows, selection, row positions in twips and the scroll state. The widget is the
 * model's observer, repaints when the model calls back, and mirrors the model's scroll bar in a
 * QScrollBar. Input goes the other way: pixel positions are converted to twips and resolved
 * through the model's rowAt and the row arrangement into signals keyed by row key. A press stores
 * capture_, so moves and the release while a button is down are reported against the part that
 * took the press.
 */
#include "controls/newslist/ListMultiple.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

#include "controls/Colors.h"
#include "controls/Twips.h"
#include "controls/newslist/InputCodes.h"

namespace zp {

namespace {

QString qstr(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The icon's pixmap is requested at the target's size and drawn into it, so the icon fills the
// box.
void drawStretched(QPainter& painter, const QRect& target, const QIcon& icon) {
  if (icon.isNull() || target.isEmpty()) return;
  painter.drawPixmap(target, icon.pixmap(target.size()));
}

}  // namespace

ListMultiple::ListMultiple(QWidget* parent) : QWidget(parent), scrollBar_(new QScrollBar(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  scrollBar_->setOrientation(Qt::Vertical);
  // Rows follow the thumb only when it is released, not while it is dragged.
  scrollBar_->setTracking(false);
  scrollBar_->hide();
  // Acts only when the value differs from the model's, so a value the model already holds is not
  // sent back to it.
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (value != model_.scrollBar().Value) model_.scrollTo(value);
  });
  model_.setObserver(this);
  // The model knows the widget's size in twips from the start.
  model_.setInnerSize(toTwipsX(width()), toTwipsY(height()));
}

ListMultiple::~ListMultiple() {
  // Detached first, so that no callback from the model reaches the widget during its destruction.
  model_.setObserver(nullptr);
  if (QWidget::mouseGrabber() == this) releaseMouse();
}

void ListMultiple::Add(const std::string& strCaption, const std::string& strSubCaption,
                       const std::string& strDescription, bool blnChecked,
                       const std::string& strTag, int picMain, const std::string& strKey) {
  model_.Add(strCaption, strSubCaption, strDescription, blnChecked, strTag, picMain, strKey);
}

void ListMultiple::addRow(NewsListRow&& row) {
  const std::string& key = row.key;
  model_.Add(row.caption, row.date, row.text, false, row.link, row.picture, key, row.source,
             row.thumbnail);
  // Every added row's caption is bold at 9 points. This and the colour, star and instant are
  // written after Add, to the row now stored under that key.
  setCaptionFont(key, true, 9);
  if (row.captionColor) setCaptionColor(key, *row.captionColor);
  if (row.starred) model_.setStarred(key, true);
  if (row.instant) model_.setLastAddedInstant(*row.instant);
}

void ListMultiple::setStarred(const std::string& strKey, bool starred) {
  model_.setStarred(strKey, starred);
}

void ListMultiple::setCaptionFont(const std::string& strKey, bool bold, int pointSize) {
  // Starts from the row's current caption font, so its family and italic flag are kept.
  CaptionFont font = model_.FontCaption(strKey);
  font.bold = bold;
  font.pointSize = pointSize;
  model_.setFontCaption(strKey, font);
}

void ListMultiple::setCaptionColor(const std::string& strKey, uint32_t color) {
  model_.setForeColorCaptionItem(strKey, color);
}

void ListMultiple::setPictures(const QList<QIcon>& pictures) {
  pictures_ = pictures;
  update();
}

void ListMultiple::setIconChecked(const QIcon& icon) {
  iconChecked_ = icon;
  model_.positionRows();
}

void ListMultiple::setIconUnChecked(const QIcon& icon) {
  iconUnChecked_ = icon;
  model_.positionRows();
}

// Each axis uses its own logical DPI, so the model's twips stay independent of the screen.
double ListMultiple::toTwipsX(double px) const { return pixelsToTwips(px, logicalDpiX()); }
double ListMultiple::toTwipsY(double px) const { return pixelsToTwips(px, logicalDpiY()); }
int ListMultiple::toPixelsX(double twips) const { return twipsToPixels(twips, logicalDpiX()); }
int ListMultiple::toPixelsY(double twips) const { return twipsToPixels(twips, logicalDpiY()); }

QFont ListMultiple::captionFont(const CaptionFont& font) const {
  QFont f = this->font();
  // An empty family or a size of 0 keeps the widget's own font, while bold and italic are always
  // taken from the caption font.
  if (!font.family.empty()) f.setFamily(qstr(font.family));
  if (font.pointSize > 0) f.setPointSizeF(font.pointSize);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  return f;
}

QFont ListMultiple::subCaptionFont() const {
  QFont f = font();
  f.setBold(false);
  return f;
}

void ListMultiple::setSubCaptionText(SubCaptionText shown) {
  subCaptionText_ = std::move(shown);
  // Dates formatted by the former formatter are dropped.
  shownSubCaptions_.clear();
  update();
}

void ListMultiple::setThumbnails(ThumbnailSource source) {
  thumbnails_ = std::move(source);
  update();
}

QString ListMultiple::shownDate(const std::string& text) const {
  // Without a formatter, or for an empty text, the stored text is shown as it is.
  if (!subCaptionText_ || text.empty()) return qstr(text);
  auto it = shownSubCaptions_.find(text);
  if (it != shownSubCaptions_.end()) return it->second;
  constexpr std::size_t kKept = 20000;  // a few screens of long lists
  // The cache is keyed by the raw date text and emptied entirely once it holds kKept entries.
  if (shownSubCaptions_.size() >= kKept) shownSubCaptions_.clear();
  return shownSubCaptions_.emplace(text, subCaptionText_(text)).first->second;
}

QString ListMultiple::shownSubCaption(std::size_t index) const {
  const ItemListRow& row = model_.row(index);
  const QString date = shownDate(std::string(row.shownSubCaption()));
  if (row.Source().empty()) return date;
  // A list of many channels names each row's channel before its date, in at
  // most a third of the row, so that the title keeps most of it.
  const QFontMetrics metrics(subCaptionFont());
  // The channel's name is elided to a third of the row's width in pixels and joined to the date
  // with a middle dot; without a date the name stands alone.
  const QString source =
      metrics.elidedText(qstr(row.Source()), Qt::ElideRight, toPixelsX(row.Width) / 3);
  return date.isEmpty() ? source : source + QString::fromUtf8(" \u00B7 ") + date;
}

double ListMultiple::subCaptionWidth(std::size_t index) const {
  const QString text = shownSubCaption(index);
  if (text.isEmpty()) return 0;
  // Measured in pixels and converted to twips, because arrangeItemList sizes the sub-caption box
  // from it. Painting and hit testing both use this value.
  return toTwipsX(QFontMetricsF(subCaptionFont()).horizontalAdvance(text));
}

// The mouse goes by the arrangement without a thumbnail: a press on the
// picture is one on the description.
ItemListArrangement ListMultiple::arrangementOf(std::size_t index) const {
  return arrangeItemList(model_.row(index).Width, model_.rowHeight(), subCaptionWidth(index));
}

QRect ListMultiple::rowRect(std::size_t index) const {
  const double top = model_.rowTop(index);
  const int y = toPixelsY(top);
  // The height is the converted bottom minus the converted top, so adjacent rows share their edges
  // after rounding.
  return QRect(0, y, toPixelsX(model_.row(index).Width), toPixelsY(top + model_.rowHeight()) - y);
}

QRect ListMultiple::partRect(const QRect& row, const ItemListRect& part) const {
  const int x = toPixelsX(part.left), y = toPixelsY(part.top);
  // Converts the part's edges rather than its size, for the same reason as rowRect; the result is
  // offset by the row's pixel corner.
  return QRect(row.left() + x, row.top() + y, toPixelsX(part.left + part.width) - x,
               toPixelsY(part.top + part.height) - y);
}

void ListMultiple::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The whole damaged area is filled first, since the widget paints opaquely and rows may not
  // cover it.
  painter.fillRect(event->rect(), toQColor(model_.Color(ListColor::BackColor)));
  lastPaintedRows_ = 0;
  const auto [first, end] = model_.rowsInView(toTwipsY(height()));
  // The focus frame is drawn only while the widget has focus.
  const int current = hasFocus() ? currentRow() : -1;
  for (std::size_t i = first; i < end; ++i) {
    // Only rows the model shows and that meet the damaged area are drawn; lastPaintedRows_ counts
    // them.
    if (!model_.isRowShown(i) || !rowRect(i).intersects(event->rect())) continue;
    paintRow(painter, i);
    if (static_cast<int>(i) == current) paintFocusFrame(painter, rowRect(i));
    ++lastPaintedRows_;
  }
}

int ListMultiple::currentRow() const {
  const int selected = model_.SelectedIndex();
  // The selected row wins; otherwise the focus row counts only while it is shown.
  if (selected >= 0) return selected;
  return focusRow_ >= 0 && model_.isRowShown(static_cast<std::size_t>(focusRow_)) ? focusRow_ : -1;
}

QRect ListMultiple::rowGeometry(int index) const {
  if (index < 0 || !model_.isRowShown(static_cast<std::size_t>(index))) return {};
  return rowRect(static_cast<std::size_t>(index));
}

void ListMultiple::paintFocusFrame(QPainter& painter, const QRect& row) const {
  // Black dashes on white: seen on a selected row's colour as on any other.
  constexpr int kWidth = 2;
  // Inset by half the pen width so the frame stays inside the row; the dashes are drawn over a
  // solid white line.
  const QRect frame = row.adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2);
  painter.setBrush(Qt::NoBrush);
  QPen pen(Qt::white, kWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  painter.setPen(pen);
  painter.drawRect(frame);
  pen.setColor(Qt::black);
  pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  painter.drawRect(frame);
}

void ListMultiple::paintRow(QPainter& painter, std::size_t index) {
  const ItemListRow& row = model_.row(index);
  const ItemListColors colors = model_.rowColors(index);
  const double subWidth = subCaptionWidth(index);
  // A thumbnail is arranged only when the row has an address and a thumbnail source is set.
  ItemListArrangement a = arrangeItemList(row.Width, model_.rowHeight(), subWidth,
                                          !row.Thumbnail().empty() && thumbnails_);
  const QRect rect = rowRect(index);
  painter.fillRect(rect, toQColor(colors.background));
  painter.save();
  painter.setClipRect(rect);

  // The width is above zero only when arrangeItemList placed a thumbnail.
  if (a.imgThumbnail.width > 0) {
    // The size from the part's own extent, not its place: every row asks for
    // the same size, whatever its top rounds to.
    const QSize size = QSizeF(toPixelsX(a.imgThumbnail.width) * devicePixelRatioF(),
                              toPixelsY(a.imgThumbnail.height) * devicePixelRatioF())
                           .toSize();
    if (const QImage* picture = thumbnails_(std::string(row.Thumbnail()), size)) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(partRect(rect, a.imgThumbnail), *picture);
    } else {
      // Nothing to show: the text keeps its whole width.
      a = arrangeItemList(row.Width, model_.rowHeight(), subWidth);
    }
  }

  // IconMain is 1-based, and an index outside the pictures draws no main icon.
  if (row.IconMain >= 1 && row.IconMain <= pictures_.size())
    drawStretched(painter, partRect(rect, a.imgMain), pictures_[row.IconMain - 1]);
  drawStretched(painter, partRect(rect, a.imgChecked), row.Checked ? iconChecked_ : iconUnChecked_);
  if (row.Starred) {
    // Just before the date: the right edge may lie under the scroll bar.
    static const QColor kGold(0xE0, 0xA0, 0x00);
    const QRect date = partRect(rect, a.lblSubCaption);
    const int side = QFontMetrics(subCaptionFont()).height();
    painter.setFont(subCaptionFont());
    painter.setPen(kGold);
    // The star sits in a square as high as the sub-caption font, 4 pixels left of the date's box.
    painter.drawText(QRect(date.left() - side - 4, date.top(), side, side), Qt::AlignCenter,
                     QString(QChar(0x2605)));
  }

  // The caption box is one line high; the description shows the lines its
  // box holds whole.
  painter.setFont(captionFont(model_.fontOf(row)));
  painter.setPen(toQColor(colors.caption));
  drawLines(painter, partRect(rect, a.lblCaption), row.shownCaption(), 1);

  painter.setFont(subCaptionFont());
  painter.setPen(toQColor(colors.subCaption));
  // TextDontClip lets the date run past its box; the row's clip rectangle still bounds it.
  painter.drawText(partRect(rect, a.lblSubCaption),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   shownSubCaption(index));

  painter.setFont(font());
  painter.setPen(toQColor(colors.description));
  drawLines(painter, partRect(rect, a.lblDescription), row.shownDescription(), 0);
  painter.restore();
}

void ListMultiple::drawLines(QPainter& painter, const QRect& box, std::string_view text,
                             int maxLines) {
  if (text.empty() || box.width() <= 0) return;
  const QFontMetricsF metrics(painter.font());
  const double lineHeight = metrics.lineSpacing();
  // A limit of 0 means as many whole lines as the box height holds, at least one. Example: a
  // 40-pixel box with a 15-pixel line spacing gives 2 lines.
  if (maxLines <= 0) maxLines = std::max(1, static_cast<int>(box.height() / lineHeight));
  const std::vector<std::string> lines =
      fitTextLines(text, maxLines, box.width(), [&](std::string_view piece) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
      });
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QRectF line(box.left(), box.top() + static_cast<double>(i) * lineHeight, box.width(),
                      lineHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     qstr(lines[i]));
  }
}

void ListMultiple::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The model gets the new inner size in twips before it is asked to resize.
  model_.setInnerSize(toTwipsX(width()), toTwipsY(height()));
  model_.Resize();
}

void ListMultiple::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Descriptions and sub-captions are drawn in the widget's font, so a font change needs a
  // repaint.
  if (event->type() == QEvent::FontChange) update();
}

void ListMultiple::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();  // the current row's frame
  emit GotFocus();
}

void ListMultiple::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

ListMultiple::Hit ListMultiple::hitOnPart(int row, RowPart part, const QPointF& pos) const {
  const auto index = static_cast<std::size_t>(row);
  const ItemListRow& r = model_.row(index);
  const ItemListRect rect =
      itemListPartRect(arrangementOf(index), r.Width, model_.rowHeight(), part);
  Hit hit;
  hit.row = row;
  hit.part = part;
  // Offsets are taken from the part's top-left in twips; y also subtracts the row's top, because
  // parts are placed relative to the row. During a drag they may be negative or lie beyond the
  // part.
  hit.x = toTwipsX(pos.x()) - rect.left;
  hit.y = toTwipsY(pos.y()) - model_.rowTop(index) - rect.top;
  return hit;
}

ListMultiple::Hit ListMultiple::hitAt(const QPointF& pos) const {
  const double x = toTwipsX(pos.x()), y = toTwipsY(pos.y());
  const int row = model_.rowAt(x, y);
  // Outside every row, or on no part, an empty Hit is returned, which callers test by a negative
  // row.
  if (row < 0) return {};
  const auto index = static_cast<std::size_t>(row);
  const RowPart part = itemListPartAt(arrangementOf(index), model_.row(index).Width,
                                      model_.rowHeight(), x, y - model_.rowTop(index));
  if (part == RowPart::None) return {};
  return hitOnPart(row, part, pos);
}

void ListMultiple::mousePressEvent(QMouseEvent* event) {
  const Hit hit = hitAt(event->position());
  if (hit.row < 0) return;
  // A press on any part makes that row the focus row and stores the capture for the moves and the
  // release.
  focusRow_ = hit.row;
  capture_ = hit;
  const auto index = static_cast<std::size_t>(hit.row);
  const std::string key(model_.row(index).Key());
  const int shift = shiftCode(event->modifiers());
  // A press on the check image goes to the model's check handling and raises Check only, with no
  // selection change, MouseDown or Click.
  if (hit.part == RowPart::CheckImage) {
    model_.pressCheck(index);
    emit Check(qstr(key));
    return;
  }
  // The selection is toggled before the signals, so their handlers see the new selection.
  model_.toggleSelection(key);
  emit MouseDown(qstr(key), mouseButtonCode(event->button()), shift, static_cast<float>(hit.x),
                 static_cast<float>(hit.y));
  emit Click(qstr(key));
}

void ListMultiple::mouseMoveEvent(QMouseEvent* event) {
  // While a button is down, moves belong to the part that took the press; a
  // press on the empty area leaves the rows out of it.
  const bool dragging = event->buttons() != Qt::NoButton;
  // A drag with no captured row, or with a captured row no longer shown, emits nothing.
  if (dragging && (capture_.row < 0 || !model_.isRowShown(static_cast<std::size_t>(capture_.row))))
    return;
  const Hit hit = dragging ? hitOnPart(capture_.row, capture_.part, event->position())
                           : hitAt(event->position());
  if (hit.row < 0) return;
  emit MouseMove(qstr(model_.row(static_cast<std::size_t>(hit.row)).Key()),
                 mouseButtonCode(event->buttons()), shiftCode(event->modifiers()),
                 static_cast<float>(hit.x), static_cast<float>(hit.y));
}

void ListMultiple::mouseReleaseEvent(QMouseEvent* event) {
  const Hit captured = capture_;
  // The capture is cleared only when the last button comes up; the release is still reported from
  // the copy taken above.
  if (event->buttons() == Qt::NoButton) capture_ = {};
  if (captured.row < 0 || !model_.isRowShown(static_cast<std::size_t>(captured.row))) return;
  // The check image takes presses only.
  if (captured.part == RowPart::CheckImage) return;
  const Hit hit = hitOnPart(captured.row, captured.part, event->position());
  emit MouseUp(qstr(model_.row(static_cast<std::size_t>(hit.row)).Key()),
               mouseButtonCode(event->button()), shiftCode(event->modifiers()),
               static_cast<float>(hit.x), static_cast<float>(hit.y));
}

void ListMultiple::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click raises DblClick instead of a press.
  const Hit hit = hitAt(event->position());
  if (hit.row < 0) return;
  // Sets the focus row and capture as a press does, so the release that follows still raises
  // MouseUp; the selection is not toggled and Click is not raised.
  focusRow_ = hit.row;
  capture_ = hit;
  emit DblClick(qstr(model_.row(static_cast<std::size_t>(hit.row)).Key()));
}

void ListMultiple::keyPressEvent(QKeyEvent* event) {
  // With no shown focus row the key goes to QWidget's default handling, and no KeyDown is raised.
  if (focusRow_ < 0 || !model_.isRowShown(static_cast<std::size_t>(focusRow_))) {
    QWidget::keyPressEvent(event);
    return;
  }
  emit KeyDown(qstr(model_.row(static_cast<std::size_t>(focusRow_)).Key()),
               virtualKeyCode(event->key(), event->modifiers()), shiftCode(event->modifiers()));
}

// The wheel scrolls three rows a notch, as lists on the desktop do.
void ListMultiple::wheelEvent(QWheelEvent* event) {
  const ListScrollBar& bar = model_.scrollBar();
  // One notch is 120 units; a smaller delta gives 0 and the event is left to the parent. Example:
  // a delta of 240 gives 2 notches, and Value moves up 6, clamped to Min.
  int notches = event->angleDelta().y() / 120;
  if (notches == 0 || !bar.Visible) {
    event->ignore();
    return;
  }
  model_.scrollTo(std::clamp(bar.Value - notches * 3, bar.Min, bar.Max));
  event->accept();
}

void ListMultiple::listRepaint() { update(); }

void ListMultiple::rowRepaint(std::size_t index) {
  // Rows the model does not show are not repainted.
  if (model_.isRowShown(index)) update(rowRect(index));
}

void ListMultiple::rowsCleared() {
  // Indices held for the focus and the capture belonged to the former rows, so both are dropped.
  focusRow_ = -1;
  capture_ = {};
  shownSubCaptions_.clear();  // the next rows' dates in the user's form as it is now
}

void ListMultiple::viewChanged() {
  // The view decides which indices are shown, so the focus row and the capture are dropped.
  focusRow_ = -1;
  capture_ = {};
}

void ListMultiple::scrollBarChanged() { syncScrollBar(); }

void ListMultiple::syncScrollBar() {
  const ListScrollBar& s = model_.scrollBar();
  // Signals are blocked so that setting the range and value here does not send a value back to the
  // model.
  const QSignalBlocker blocker(scrollBar_);
  // The maximum is never set below the minimum.
  scrollBar_->setRange(s.Min, std::max(s.Min, s.Max));
  scrollBar_->setSingleStep(s.SmallChange);
  scrollBar_->setPageStep(s.LargeChange);
  scrollBar_->setValue(s.Value);
  const int x = toPixelsX(s.Left), y = toPixelsY(s.Top);
  const QRect geometry(x, y, toPixelsX(s.Left + ListScrollBar::kWidth) - x,
                       toPixelsY(s.Top + s.Height) - y);
  // Geometry and visibility are changed only when they differ, so syncing an unchanged bar does
  // not move or show it again.
  if (scrollBar_->geometry() != geometry) scrollBar_->setGeometry(geometry);
  if (scrollBar_->isHidden() == s.Visible) scrollBar_->setVisible(s.Visible);
}

}  // namespace zp
