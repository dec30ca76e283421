/*
 * Each property setter stores its value and calls Redraw. Redraw can repaint the cached gradient
 * image, then measures caption and icon in twips and asks placeHeader for new places, starting
 * from the previous ones. paintEvent draws that cached image, the icon and the caption, turning
 * twips back into pixels. The constructor, resizes and the four gradient setters pass true to
 * Redraw; the other setters pass false and reuse the image. The measured sizes are kept in fields,
 * so paint uses the same sizes as the placement did.
 */
#include "controls/header/InfoHeader.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "controls/Colors.h"
#include "controls/Twips.h"
#include "controls/header/CaptionText.h"
#include "controls/header/modGradient.h"

namespace zp {

namespace {

const char* const kDefaultCaption = "Information Header v1.0";
const char* const kDefaultFontName = "Tahoma";
const char* const kIconAboveRefused = "Cannot set alignment because 'HasIcon' is false";

QFont defaultCaptionFont(const QString& family) {
  QFont font(family);
  font.setPointSize(10);
  font.setBold(true);
  return font;
}

// The header's own icon: a white "i" on a blue disc.
QPixmap defaultIcon() {
  // At a device pixel ratio of 1 the icon measures 16 px, which is 240 twips at 96 dpi, the same
  // as the default icon size.
  QPixmap icon(16, 16);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 128), 1));
  painter.setBrush(QColor(48, 96, 208));
  // The half-pixel offset puts the 1-pixel pen on pixel centres, so the antialiased outline stays
  // inside the 16 x 16 pixmap.
  painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(7, 7, 2, 6));
  painter.drawEllipse(QRectF(6.75, 3, 2.5, 2.5));
  return icon;
}

// Reads the active group of the application palette and packs it as 0x00BBGGRR.
uint32_t paletteColor(QPalette::ColorRole role) {
  return fromQColor(QApplication::palette().color(QPalette::Active, role));
}

// Always top-aligned, so the first line starts at captionTop; only the horizontal flag follows the
// justification.
int alignmentFlags(CaptionJustify justify) {
  switch (justify) {
    case CaptionJustify::Center:
      return Qt::AlignHCenter | Qt::AlignTop;
    case CaptionJustify::Right:
      return Qt::AlignRight | Qt::AlignTop;
    case CaptionJustify::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

InfoHeader::InfoHeader(QWidget* parent)
    : QWidget(parent),
      leftColor_(paletteColor(QPalette::Dark)),
      rightColor_(paletteColor(QPalette::Button)),
      foreColor_(paletteColor(QPalette::Shadow)),
      captionFont_(defaultCaptionFont(kDefaultFontName)),
      caption_(kDefaultCaption),
      picture_(defaultIcon()) {
  // Painting the gradient here means the first paint already has an image, sized to the widget as
  // it is at construction.
  Redraw(true);
}

void InfoHeader::setGradientStyle(int value) {
  gradientStyle_ = value;
  Redraw(true);
}

void InfoHeader::setLeftColor(uint32_t value) {
  leftColor_ = value;
  Redraw(true);
}

void InfoHeader::setRightColor(uint32_t value) {
  rightColor_ = value;
  Redraw(true);
}

void InfoHeader::setMaxFill(int16_t value) {
  // Only the upper bound is enforced: 150 becomes 100, but a negative value is stored, gives
  // negative steps and paints no gradient lines.
  maxFill_ = std::min<int16_t>(value, modGradient::kMaxFillLimit);
  Redraw(true);
}

void InfoHeader::setForeColor(uint32_t value) {
  foreColor_ = value;
  Redraw(false);
}

void InfoHeader::setFontName(const QFont& font) {
  captionFont_ = font;
  Redraw(false);
}

void InfoHeader::setCaption(const QString& text) {
  // Without MultiLine the text is stored as typed, so any "|" stays in it and is drawn literally.
  caption_ = multiLine_ ? DoMultiLining(text) : text;
  Redraw(false);
}

void InfoHeader::setMultiLine(bool value) {
  multiLine_ = value;
  // Converting again in the same direction changes nothing: a text without "|" passes
  // DoMultiLining unchanged.
  caption_ = value ? DoMultiLining(caption_) : RemoveCRLF(caption_);
  Redraw(false);
}

void InfoHeader::setAlignment(int value) {
  // exec blocks until the box is closed; nothing is stored and no redraw happens.
  if (value == kAlignIconAbove && !hasIcon_) {
    QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromUtf8(kIconAboveRefused),
                    QMessageBox::Ok, this);
    box.exec();
    return;
  }
  alignment_ = value;
  Redraw(false);
}

void InfoHeader::setHasIcon(bool value) {
  // The alignment is reset before hasIcon_ is cleared, because placeHeader has no rule for
  // alignment 3 without an icon and would keep a stale caption left. This path redraws twice.
  if (!value && alignment_ == kAlignIconAbove) setAlignment(kAlignLeft);
  hasIcon_ = value;
  Redraw(false);
}

void InfoHeader::setPicture(const QPixmap& picture) {
  picture_ = picture;
  Redraw(false);
}

// Works on UTF-8 bytes: "|", CR and LF are single bytes that never occur inside a multibyte
// sequence, so other characters pass through intact.
QString InfoHeader::DoMultiLining(const QString& sText) {
  return QString::fromStdString(zp::DoMultiLining(sText.toStdString()));
}

QString InfoHeader::RemoveCRLF(const QString& sText) {
  return QString::fromStdString(zp::RemoveCRLF(sText.toStdString()));
}

void InfoHeader::Redraw(bool reDrawGrad) {
  if (reDrawGrad) paintGradient();
  const HeaderMetrics metrics = measure();
  captionWidth_ = metrics.captionWidth;
  captionHeight_ = metrics.captionHeight;
  iconWidth_ = metrics.iconWidth;
  iconHeight_ = metrics.iconHeight;
  // Passing placement_ as the current places keeps any place that no rule sets for this alignment.
  placement_ = placeHeader(metrics, alignment_, hasIcon_, multiLine_, placement_);
  update();
}

void InfoHeader::paintGradient() {
  // The widget's size is current here; letting pending events run first
  // would only let the window's layout re-enter itself.
  if (maxFill_ > modGradient::kMaxFillLimit) maxFill_ = modGradient::kMaxFillLimit;

  gradientBox_ = QImage(size(), QImage::Format_RGB32);
  // A zero-sized widget gives a null image; it stays null, and drawImage then draws nothing.
  if (gradientBox_.isNull()) return;
  // Beyond the filled part the box shows the button face.
  gradientBox_.fill(palette().color(QPalette::Button));
  if (gradientStyle_ != 0 && gradientStyle_ != 1) return;

  const bool horizontal = gradientStyle_ == 0;
  // Example: width 200 and maxFill 50 give 100 steps and 101 colours, painted at x 0 to 100; x 101
  // to 199 keep the button face.
  const std::vector<uint32_t> lines = modGradient::gradientLines(leftColor_, rightColor_, maxFill_,
                                                                 horizontal ? width() : height());
  QPainter painter(&gradientBox_);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int at = static_cast<int>(i);
    const QRect line = horizontal ? QRect(at, 0, 1, height()) : QRect(0, at, width(), 1);
    painter.fillRect(line, toQColor(lines[i]));
  }
}

// CR LF must be replaced before a lone CR; otherwise each pair would become two line breaks. Qt
// measures and draws line breaks only as LF.
QString InfoHeader::captionForDrawing() const {
  QString text = caption_;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

HeaderMetrics InfoHeader::measure() const {
  HeaderMetrics m;
  m.pxX = twipsPerPixel(logicalDpiX());
  m.pxY = twipsPerPixel(logicalDpiY());
  m.boxWidth = width() * m.pxX;
  // Example: 300 px at 96 dpi gives 300 × 15 = 4500 twips.
  m.boxHeight = height() * m.pxY;
  // The caption sizes itself to its text, like an auto-sized label.
  const QSize text = QFontMetrics(captionFont_, this).size(0, captionForDrawing());
  m.captionWidth = text.width() * m.pxX;
  m.captionHeight = text.height() * m.pxY;
  // With no picture the last measured size is kept, 240 × 240 twips at first, so the layout does
  // not move.
  if (picture_.isNull()) {
    m.iconWidth = iconWidth_;
    m.iconHeight = iconHeight_;
  } else {
    const QSizeF icon = picture_.deviceIndependentSize();
    m.iconWidth = icon.width() * m.pxX;
    m.iconHeight = icon.height() * m.pxY;
  }
  return m;
}

// Each value is rounded on its own, so the right and bottom edges can differ by a pixel from a
// rounded sum.
QRect InfoHeader::toPixels(double left, double top, double width, double height) const {
  const double dpiX = logicalDpiX();
  const double dpiY = logicalDpiY();
  return QRect(twipsToPixels(left, dpiX), twipsToPixels(top, dpiY), twipsToPixels(width, dpiX),
               twipsToPixels(height, dpiY));
}

void InfoHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, gradientBox_);
  const HeaderPlacement& p = placement_;
  // Only the top-left corner is used; the pixmap is drawn at its own size.
  if (p.iconVisible && !picture_.isNull())
    painter.drawPixmap(toPixels(p.iconLeft, p.iconTop, iconWidth_, iconHeight_).topLeft(),
                       picture_);
  painter.setFont(captionFont_);
  painter.setPen(toQColor(foreColor_));
  // The rectangle has the measured caption size, so Center and Right line the shorter lines up
  // within the widest one.
  painter.drawText(toPixels(p.captionLeft, p.captionTop, captionWidth_, captionHeight_),
                   alignmentFlags(p.justify), captionForDrawing());
}

void InfoHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The gradient image has the widget's old size, so it is rebuilt after every resize.
  Redraw(true);
}

}  // namespace zp
