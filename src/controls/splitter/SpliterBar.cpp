#include "controls/splitter/SpliterBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QShowEvent>
#include <cmath>

#include "controls/Colors.h"
#include "controls/Twips.h"

namespace zp {

namespace {

constexpr uint32_t kOutlineColor = 0x808080;
// The outline is this much shorter than the bar, and the vertical one starts
// half of it below the bar's top.
constexpr double kOutlineShortening = 40;

}  // namespace

SpliterBar::SpliterBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), axis_(0) {
  axis_.setPosition(extent() / 2);
  setCursor(movesDown() ? Qt::SplitVCursor : Qt::SplitHCursor);
  refresh();
}

void SpliterBar::setMinimo(int16_t value) { axis_.setMinimo(value); }

void SpliterBar::setBorderStyle(int value) {
  borderStyle_ = value;
  refresh();
}

void SpliterBar::setBarBackColor(uint32_t value) {
  barBackColor_ = value;
  refresh();
}

void SpliterBar::setPosition(int value) {
  axis_.setPosition(value);
  refresh();
}

void SpliterBar::setThickness(int value) {
  axis_.setThickness(value);
  refresh();
}

double SpliterBar::twipsAlong() const {
  return twipsPerPixel(movesDown() ? logicalDpiY() : logicalDpiX());
}

double SpliterBar::twipsAcross() const {
  return twipsPerPixel(movesDown() ? logicalDpiX() : logicalDpiY());
}

double SpliterBar::extent() const { return (movesDown() ? height() : width()) * twipsAlong(); }

int SpliterBar::toPixelsAlong(double twips) const {
  return static_cast<int>(std::lround(twips / twipsAlong()));
}

int SpliterBar::toPixelsAcross(double twips) const {
  return static_cast<int>(std::lround(twips / twipsAcross()));
}

QRect SpliterBar::barRect() const {
  const int start = toPixelsAlong(axis_.position());
  const int thick = toPixelsAlong(axis_.thickness());
  return movesDown() ? QRect(0, start, width(), thick) : QRect(start, 0, thick, height());
}

QRect SpliterBar::outlineRect() const {
  const int start = toPixelsAlong(axis_.outlinePosition());
  if (movesDown())
    return QRect(0, start, width(), toPixelsAlong(axis_.thickness() - kOutlineShortening));
  return QRect(start, toPixelsAcross(kOutlineShortening / 2),
               toPixelsAlong(axis_.thickness() / 2.0),
               toPixelsAcross(height() * twipsAcross() - kOutlineShortening));
}

void SpliterBar::refresh() {
  // The mask makes the control see-through and click-through off the bar.
  QRegion shown(barRect());
  if (axis_.outlineVisible()) shown += outlineRect();
  shown &= QRegion(rect());
  // An empty mask would mean no mask at all, so a bar outside the control
  // gets a region that covers none of it.
  setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : shown);
  update();
}

void SpliterBar::Resize(int intWidth, int intHeight) {
  sizedByContainer_ = true;
  QSize size = this->size();
  const QWidget* container = parentWidget();
  if (intWidth == -1) {
    if (container) size.setWidth(container->contentsRect().width());
  } else if (intWidth >= 0) {
    size.setWidth(twipsToPixels(intWidth, logicalDpiX()));
  }
  if (intHeight == -1) {
    if (container) size.setHeight(container->contentsRect().height());
  } else if (intHeight >= 0) {
    size.setHeight(twipsToPixels(intHeight, logicalDpiY()));
  }
  resize(size);
  refresh();
}

void SpliterBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect bar = barRect();
  painter.fillRect(bar, toQColor(barBackColor_));
  if (borderStyle_ == 1) {
    painter.setPen(Qt::black);
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
  }
  if (axis_.outlineVisible()) painter.fillRect(outlineRect(), toQColor(kOutlineColor));
}

void SpliterBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  refresh();
}

void SpliterBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A new bar fills its container when shown, until the container gives it
  // its place. Qt shows the children after the container's first resize, so
  // a bar the container has already sized keeps that size.
  if (!event->spontaneous() && !sizedByContainer_) {
    Resize(-1, -1);
    sizedByContainer_ = false;
  }
}

void SpliterBar::mousePressEvent(QMouseEvent* event) {
  axis_.press(event->button() == Qt::LeftButton);
  refresh();
}

void SpliterBar::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  const double pixelsIn = movesDown() ? at.y() - barRect().top() : at.x() - barRect().left();
  const bool moved =
      axis_.move(event->buttons() == Qt::LeftButton, pixelsIn * twipsAlong(), extent());
  refresh();
  // The vertical outline runs down over the tree, which must not keep its trail.
  if (moved && !movesDown() && parentWidget()) parentWidget()->repaint();
}

void SpliterBar::mouseReleaseEvent(QMouseEvent*) {
  // The horizontal bar takes the rounded position; the vertical one the exact one.
  const std::optional<int> moved = axis_.release(movesDown());
  refresh();
  if (moved) emit SpliterMoved(*moved);
}

void SpliterBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // Not a press: the drag belongs to the first click of the pair.
  if (event->button() != Qt::LeftButton) return;
  const int position = axis_.doubleClick(extent());
  refresh();
  emit SpliterMoved(position);
}

}  // namespace zp
