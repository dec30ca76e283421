/*
 * Runs the single notification pop-up, a frameless tool window kept on top, whose countdown and
 * movement AlertMotion computes and whose look the AlertPainting helpers draw. DisplayMessage and
 * DisplayNews set the text and countdown, lay out the icon, title, message and news lines in
 * pixels, fit the height, pick the mode and start the 10 ms timer. Each tick hands AlertMotion's
 * step to apply, which moves, fades, raises or closes the window, while clicks, links and hovering
 * feed back into the motion.
 */
#include "controls/popup/frmAlert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "controls/Colors.h"
#include "controls/Twips.h"

namespace zp {

// The one live pop-up: instance() creates it, and closeEvent and the destructor clear it, so a
// closed window is not handed out again.
frmAlert* frmAlert::current_ = nullptr;

namespace {

constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

QScreen* screen() { return QGuiApplication::primaryScreen(); }

double dpiX() {
  QScreen* s = screen();
  return s ? s->logicalDotsPerInchX() : 96.0;
}
double dpiY() {
  QScreen* s = screen();
  return s ? s->logicalDotsPerInchY() : 96.0;
}

PixelRect pixelRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

AlertLimits screenLimits(double dx, double dy) {
  QScreen* s = screen();
  if (!s) return {};
  return alertLimits(pixelRect(s->availableGeometry()), pixelRect(s->geometry()), dx, dy);
}

// Gradients are always there with QPainter; window opacity only on platforms
// whose window system composes top-level windows.
int platformCapability() {
  const QString name = QGuiApplication::platformName();
  return (name == "xcb" || name == "windows" || name == "cocoa") ? 2 : 1;
}

QRect toQRect(const PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); }

AlertRect widened(AlertRect r, int32_t by) {
  r.width += by;
  return r;
}

}  // namespace

frmAlert& frmAlert::instance() {
  if (!current_) current_ = new frmAlert();
  return *current_;
}

frmAlert* frmAlert::existingInstance() { return current_; }

void frmAlert::closeInstance() {
  // Kept in a local because closeEvent, run by close(), clears current_ before the delete.
  frmAlert* alert = current_;
  if (!alert) return;
  alert->close();
  delete alert;  // also drops the deferred deletion that close() queued
}

// The initializers run in the header's member order, which puts dpiX_ and dpiY_ before limits_,
// and limits_ before leftTwips_ and motion_, which read it; reordering the fields would make them
// read values not yet set.
frmAlert::frmAlert()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      dpiX_(dpiX()),
      dpiY_(dpiY()),
      capability_(platformCapability()),
      limits_(screenLimits(dpiX_, dpiY_)),
      leftTwips_(initialAlertPlace(limits_).left),
      motion_(limits_.bottomLimit, limits_.screenHeight) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);  // the pointer over a link shows it leads somewhere
  setWindowTitle("Zorvik Pelrin");
  const PixelRect size = toPixels(alert::kWindow, dpiX_, dpiY_);
  resize(size.width, size.height);
  // AlertMotion starts with its top at bottomLimit, so the hidden window waits just below the work
  // area.
  placeAtTop();
  // 10 ms ticks give AlertMotion's 100 ticks per second; the timer only starts in DisplayMessage
  // or DisplayNews.
  timer_.setInterval(kTickMilliseconds);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &frmAlert::onTick);
  backColor_ = toQColor(0xC0FFFF);
  layoutContents();
}

frmAlert::~frmAlert() {
  if (current_ == this) current_ = nullptr;
}

void frmAlert::DisplayMessage(const QString& SMessage, int32_t DisplaySeconds, bool bFade,
                              bool bAutoFit, bool bRectFrame, uint32_t iBackColor, bool bTubeFill) {
  // Clearing news_ leaves layoutNews with no lines, so a plain message has no links to click.
  news_ = {};
  widthTwips_ = alert::kWindow.width;
  leftTwips_ = limits_.rightLimit - widthTwips_;
  resize(twipsToPixels(widthTwips_, dpiX_), height());
  // The countdown text, with any click hint, is set before layoutContents measures it.
  message_ = QString::fromStdString(motion_.setCountdown(DisplaySeconds, SMessage.toStdString()));
  layoutContents();
  // Without bAutoFit, heightTwips_ keeps the value that the last fit or the constructor left.
  if (bAutoFit) {
    heightTwips_ = autoFitHeight(messageRect_.top(), messageRect_.height(), dpiY_);
    resize(width(), twipsToPixels(heightTwips_, dpiY_));
  }
  // setMode needs the final height; apply then carries out the step it returns, including placing
  // the window.
  apply(motion_.setMode(bFade, heightTwips_));
  fill_ = bTubeFill ? AlertFill::Tube : AlertFill::Corner;
  frame_ = bRectFrame ? AlertFrame::Rectangular : AlertFrame::Rounded;
  backColor_ = toQColor(iBackColor);
  // frame_ has just changed, so the mask is recomputed here and not only on a resize.
  updateShape();
  update();
  show();
  timer_.start();
}

void frmAlert::DisplayNews(const AlertNews& news, int32_t seconds, uint32_t backColor) {
  news_ = news;
  widthTwips_ = alert::kNewsWindowWidth;
  leftTwips_ = limits_.rightLimit - widthTwips_;
  message_ = QString::fromStdString(motion_.setCountdown(seconds, news.heading.toStdString()));
  resize(twipsToPixels(widthTwips_, dpiX_), height());
  layoutContents();
  // The mark-all link is the lowest news line when there is one; otherwise the height fits the
  // heading.
  const QRect last = markAllRect_.isEmpty() ? messageRect_ : markAllRect_;
  heightTwips_ = autoFitHeight(last.top(), last.height(), dpiY_);
  resize(width(), twipsToPixels(heightTwips_, dpiY_));
  apply(motion_.setMode(false, heightTwips_));
  fill_ = AlertFill::Corner;
  frame_ = AlertFrame::Rounded;
  backColor_ = toQColor(backColor);
  updateShape();
  update();
  show();
  timer_.start();
}

QRect frmAlert::newsTitleRect(int index) const {
  return index >= 0 && index < static_cast<int>(newsRects_.size()) ? newsRects_[index] : QRect();
}

// false does nothing, so an end once asked for is not taken back.
void frmAlert::setCloseActivate(bool value) {
  if (value) motion_.closeActivate();
}

void frmAlert::onTick() { apply(motion_.tick()); }

void frmAlert::apply(const AlertStep& step) {
  if (step.move) placeAtTop();
  // Opacity is set only where the window system composes windows; alpha 0..255 becomes 0.0..1.0,
  // so 128 gives about 0.5.
  if (step.alpha && capability_ >= 2) setWindowOpacity(*step.alpha / 255.0);
  // The window stays on top throughout: switching the hint off and on again
  // would hide and re-create it on every platform. Coming to rest only raises it.
  if (step.topmost.value_or(false)) raise();
  if (step.close) {
    timer_.stop();
    close();
  }
}

void frmAlert::placeAtTop() {
  move(twipsToPixels(leftTwips_, dpiX_), twipsToPixels(motion_.top(), dpiY_));
}

QFont frmAlert::titleFont() const {
  QFont font("Tahoma");
  font.setPointSizeF(9.75);
  font.setBold(true);
  return font;
}

// The title keeps its width and grows downward; the message wraps at its
// width and takes the height of its text.
void frmAlert::layoutContents() {
  iconRect_ = toQRect(toPixels(alert::kIcon, dpiX_, dpiY_));
  // A wider window widens the title and the message alike.
  const int32_t wider = widthTwips_ - alert::kWindow.width;

  titleRect_ = toQRect(toPixels(widened(alert::kTitle, wider), dpiX_, dpiY_));
  const QFontMetrics titleMetrics(titleFont());
  const int titleHeight =
      titleMetrics.boundingRect(QRect(0, 0, titleRect_.width(), 0), kTextFlags, windowTitle())
          .height();
  titleRect_.setHeight(std::max(titleRect_.height(), titleHeight));

  messageRect_ = toQRect(toPixels(widened(alert::kMessage, wider), dpiX_, dpiY_));
  const QFontMetrics metrics(font());
  // The click hint ends in CR LF; it becomes a single line break, the same replacement paintEvent
  // makes, so the measured and the drawn text agree.
  const QString text = QString(message_).replace("\r\n", "\n");
  const int textHeight =
      metrics.boundingRect(QRect(0, 0, messageRect_.width(), 0), kTextFlags, text).height();
  // At least one line high even for empty text; unlike the title, the design height is not kept as
  // a minimum.
  messageRect_.setHeight(std::max(textHeight, metrics.height()));
  // Runs last because the news lines start below messageRect_.
  layoutNews();
}

void frmAlert::layoutNews() {
  newsRects_.clear();
  moreRect_ = markAllRect_ = QRect();
  if (news_.heading.isEmpty() && news_.titles.isEmpty()) return;
  const int lineHeight = QFontMetrics(linkFont()).height() + 2;
  // QRect::bottom is top + height - 1, so bottom + 1 is the first row below the message; with a
  // message at 40 of height 30 and lines of 18, the first title starts at 70 + 9 = 79.
  QRect line(messageRect_.left(), messageRect_.bottom() + 1 + lineHeight / 2, messageRect_.width(),
             lineHeight);
  for (qsizetype i = 0; i < news_.titles.size(); ++i) {
    newsRects_.push_back(line);
    line.translate(0, lineHeight);
  }
  if (!news_.more.isEmpty()) {
    moreRect_ = line;
    line.translate(0, lineHeight);
  }
  if (!news_.markAllRead.isEmpty()) markAllRect_ = line.translated(0, lineHeight / 2);
}

QFont frmAlert::linkFont() const {
  QFont link = font();
  link.setUnderline(true);
  return link;
}

void frmAlert::paintNews(QPainter& painter) {
  const QColor linkColor(0, 0, 160);
  painter.setFont(linkFont());
  painter.setPen(linkColor);
  const QFontMetrics metrics(linkFont());
  for (size_t i = 0; i < newsRects_.size(); ++i) {
    // One line each, cut with an ellipsis: titles are plain text.
    const QString title = news_.titles[static_cast<qsizetype>(i)].simplified();
    painter.drawText(newsRects_[i], Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(title, Qt::ElideRight, newsRects_[i].width()));
  }
  if (!markAllRect_.isEmpty())
    painter.drawText(markAllRect_, Qt::AlignRight | Qt::AlignVCenter, news_.markAllRead);
  painter.setFont(font());
  painter.setPen(Qt::black);
  if (!moreRect_.isEmpty())
    painter.drawText(moreRect_, Qt::AlignLeft | Qt::AlignVCenter, news_.more);
}

int frmAlert::linkAt(const QPoint& at) const {
  for (size_t i = 0; i < newsRects_.size(); ++i)
    if (newsRects_[i].contains(at)) return static_cast<int>(i);
  // An empty markAllRect_ contains no point, and moreRect_ is never treated as a link.
  return markAllRect_.contains(at) ? kMarkAllHit : -1;
}

void frmAlert::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Background, frame, icon, title and message are painted in that order, each over the one
  // before.
  paintAlertBackground(painter, size(), fill_, capability_, backColor_);
  paintAlertFrame(painter, size(), frame_, palette().color(QPalette::Active, QPalette::Button),
                  backColor_);

  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  icon.paint(&painter, iconRect_);

  painter.fillRect(titleRect_, palette().color(QPalette::Active, QPalette::Highlight));
  painter.setPen(Qt::white);
  painter.setFont(titleFont());
  painter.drawText(titleRect_, kTextFlags, windowTitle());

  // Drawn without mnemonic handling, so an ampersand shows as typed.
  painter.setPen(Qt::black);
  painter.setFont(font());
  painter.drawText(messageRect_, kTextFlags, QString(message_).replace("\r\n", "\n"));
  paintNews(painter);
}

void frmAlert::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Releases of other buttons, or outside the window after a press inside it, do nothing.
  if (event->button() != Qt::LeftButton || !rect().contains(at)) return;
  // Clicks on the title or icon neither follow a link nor end the display.
  if (titleRect_.contains(at) || iconRect_.contains(at)) return;
  if (const int link = linkAt(at); link != -1) {
    motion_.closeActivate();  // it has led where it should
    if (link == kMarkAllHit)
      emit markAllReadChosen();
    else
      emit titleChosen(link);
    return;
  }
  motion_.click();
}

void frmAlert::mouseMoveEvent(QMouseEvent* event) {
  const bool onLink = linkAt(event->position().toPoint()) != -1;
  setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The pop-up stays while it is being read.
void frmAlert::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  motion_.hold(true);
}

void frmAlert::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  motion_.hold(false);
}

void frmAlert::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateShape();
}

void frmAlert::updateShape() {
  if (frame_ == AlertFrame::Rounded) {
    setMask(alertShape(size(), frame_));
  } else {
    clearMask();
  }
}

void frmAlert::closeEvent(QCloseEvent* event) {
  // current_ is cleared here already, so instance() from this point on builds a new window while
  // this one waits for its deferred deletion.
  timer_.stop();
  if (current_ == this) current_ = nullptr;
  QWidget::closeEvent(event);
}

}  // namespace zp
