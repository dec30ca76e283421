/*
 * Paints the pop-up's background and two-line frame onto any QPainter and gives the matching
 * window shape. Both painting functions save the painter, switch antialiasing off and restore it
 * afterwards, so the caller's own settings survive. The rounded shape's radius of 9.5 lies between
 * the frame's outer radius 10 and inner radius 9.
 */
#include "controls/popup/AlertPainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace zp {

namespace {

// White at the top left, backColor at the bottom right: the share of backColor
// is min(x / W, y / H), which is a horizontal gradient below the diagonal and
// a vertical one above it.
void paintCornerFill(QPainter& painter, QSize size, const QColor& backColor) {
  const qreal w = size.width(), h = size.height();
  QLinearGradient across(0, 0, w, 0);
  across.setColorAt(0, Qt::white);
  across.setColorAt(1, backColor);
  // This horizontal fill covers everything first; the triangle painted next overwrites its upper
  // right half, so the two fills must keep this order.
  painter.fillRect(QRectF(0, 0, w, h), across);

  QLinearGradient down(0, 0, 0, h);
  down.setColorAt(0, Qt::white);
  down.setColorAt(1, backColor);
  QPainterPath upperRight;
  // Above the diagonal y / H is the smaller share: at (w, h/2) this gradient gives half backColor,
  // where the horizontal one alone would give all of it.
  upperRight.addPolygon(QPolygonF({QPointF(0, 0), QPointF(w, 0), QPointF(w, h)}));
  upperRight.closeSubpath();
  painter.fillPath(upperRight, down);
}

void paintTubeFill(QPainter& painter, QSize size, const QColor& backColor) {
  // middle rounds down and the lower band takes h - middle rows, so a height of 7 splits into 3
  // and 4 with no row left unpainted.
  const int w = size.width(), h = size.height(), middle = h / 2;
  QLinearGradient upper(0, 0, 0, middle);
  upper.setColorAt(0, backColor);
  upper.setColorAt(1, Qt::white);
  painter.fillRect(QRect(0, 0, w, middle), upper);

  QLinearGradient lower(0, middle, 0, h);
  lower.setColorAt(0, Qt::white);
  lower.setColorAt(1, backColor);
  painter.fillRect(QRect(0, middle, w, h - middle), lower);
}

}  // namespace

void paintAlertBackground(QPainter& painter, QSize size, AlertFill fill, int capability,
                          const QColor& backColor) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (capability <= 0) {
    painter.fillRect(QRect(QPoint(0, 0), size), backColor);
  } else if (fill == AlertFill::Tube) {
    paintTubeFill(painter, size, backColor);
  } else {
    paintCornerFill(painter, size, backColor);
  }
  painter.restore();
}

void paintAlertFrame(QPainter& painter, QSize size, AlertFrame frame, const QColor& buttonFace,
                     const QColor& backColor) {
  const int w = size.width(), h = size.height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  if (frame == AlertFrame::Rectangular) {
    painter.setPen(QPen(buttonFace, 0));
    // Pen width 0 is a one-pixel cosmetic pen; the outer lines lie on the last column and row (w -
    // 1, h - 1), and the inner ones one pixel further in.
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(QPen(backColor, 0));
    painter.drawLine(w - 2, 1, w - 2, h - 2);
    painter.drawLine(1, h - 2, w - 2, h - 2);
    painter.drawLine(1, 1, w - 2, 1);
    painter.drawLine(1, 1, 1, h - 2);
  } else {
    // Corner ellipses of 20 and 18 pixels, that is radii of 10 and 9.
    painter.setPen(QPen(buttonFace, 0));
    painter.drawRoundedRect(QRectF(0, 0, w - 1, h - 1), 10, 10);
    painter.setPen(QPen(backColor, 0));
    painter.drawRoundedRect(QRectF(1, 1, w - 3, h - 3), 9, 9);
  }
  painter.restore();
}

QRegion alertShape(QSize size, AlertFrame frame) {
  if (frame == AlertFrame::Rectangular) return QRegion(QRect(QPoint(0, 0), size));
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 9.5, 9.5);
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace zp
