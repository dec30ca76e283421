/*
 * Supplies the drawing surface and the shared shapes that the picture files build on. A Canvas
 * starts a transparent square image with an antialiased painter scaled from design units to
 * pixels. Callers draw through painter() and then call finish() once, after all drawing, to end
 * painting and get the image. drawFeedSquare reuses drawFeedSymbol, and the other helpers set
 * their own pen and brush each time.
 */
#include "Painting.h"

#include <QPainterPath>

namespace zp::pictures {

Canvas::Canvas(int pixels, qreal design)
    : image_(pixels, pixels, QImage::Format_ARGB32_Premultiplied) {
  // A new QImage holds uninitialised data, so it must be cleared before any shape is drawn.
  image_.fill(Qt::transparent);
  painter_.begin(&image_);
  painter_.setRenderHint(QPainter::Antialiasing);
  // Canvas(32, 64) gives a factor of 0.5, so the design point (64, 64) lands on pixel (32, 32).
  painter_.scale(pixels / design, pixels / design);
}

QImage Canvas::finish() {
  // The painter has to be ended before the image is read, or the copy could miss pending painting.
  painter_.end();
  return image_.convertToFormat(QImage::Format_ARGB32);
}

void drawSheet(QPainter& p, const QRectF& r, qreal fold, QColor paper, QColor outline,
               QColor lineColour, int lines, qreal penWidth) {
  QPainterPath sheet;
  sheet.moveTo(r.topLeft());
  // The outline cuts the top right corner diagonally, leaving room for the folded flap.
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.bottomRight());
  sheet.lineTo(r.bottomLeft());
  sheet.closeSubpath();
  p.setPen(QPen(outline, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(paper);
  p.drawPath(sheet);

  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  p.setBrush(paper.darker(112));
  p.drawPath(corner);

  if (lines <= 0) return;
  const qreal left = r.left() + r.width() * 0.2, right = r.right() - r.width() * 0.2;
  const qreal top = r.top() + fold + r.height() * 0.12;
  // qMax keeps a single line from dividing by zero. For the tree sheet (top 3.5, height 25, fold
  // 6, four lines) the first line sits at 12.5 and the step is (24.75 - 12.5) / 3, about 4.08.
  const qreal step = (r.bottom() - r.height() * 0.15 - top) / qMax(1, lines - 1);
  p.setPen(QPen(lineColour, penWidth * 1.4, Qt::SolidLine, Qt::FlatCap));
  for (int i = 0; i < lines; ++i) {
    const qreal y = top + i * step;
    // The last line stops at 60% of the width.
    const qreal end = (i == lines - 1) ? left + (right - left) * 0.6 : right;
    p.drawLine(QPointF(left, y), QPointF(end, y));
  }
}

void drawFeedSymbol(QPainter& p, const QRectF& r, QColor colour) {
  const qreal s = r.width();
  const QPointF dot(r.left() + s * 0.14, r.bottom() - s * 0.14);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(dot, s * 0.14, s * 0.14);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, s * 0.16, Qt::SolidLine, Qt::FlatCap));
  for (qreal radius : {s * 0.50, s * 0.86}) {
    const QPointF centre(r.left(), r.bottom());
    // Both arcs centre on the bottom left corner, and the angles are in sixteenths of a degree, so
    // 0 to 90 * 16 sweeps a quarter circle up and right.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 0, 90 * 16);
  }
}

void drawFeedSquare(QPainter& p, const QRectF& r) {
  const qreal edge = r.width() / 20;
  p.setPen(QPen(colour::kFeedEdge, edge));
  p.setBrush(colour::kFeed);
  // Insetting by half the pen width keeps the whole stroke inside `r`.
  const QRectF inner = r.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  p.drawRoundedRect(inner, r.width() * 0.2, r.width() * 0.2);
  const qreal margin = r.width() * 0.2;
  drawFeedSymbol(p, r.adjusted(margin, margin, -margin, -margin), Qt::white);
}

void drawBadge(QPainter& p, QPointF centre, qreal radius, qreal ring, QColor fill,
               QColor ringColour) {
  p.setPen(Qt::NoPen);
  p.setBrush(ringColour);
  p.drawEllipse(centre, radius + ring, radius + ring);
  p.setBrush(fill);
  p.drawEllipse(centre, radius, radius);
}

}  // namespace zp::pictures
