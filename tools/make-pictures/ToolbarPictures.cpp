#include <QPainterPath>
#include <QPolygonF>

#include "Painting.h"
#include "Pictures.h"

// Toolbar pictures are drawn straight at 16 x 16: at that size every line is placed on pixel
// centres (x.5) so that it stays crisp instead of smearing over two pixels.
namespace zp::pictures {
namespace {

constexpr int kPixels = 16;
const QColor kArrow(0x2F, 0x72, 0xD0);
const QColor kArrowEdge(0x1A, 0x4A, 0x8E);

// A triangle pointing from its base at `baseX` to its tip at `tipX`.
void drawArrowHead(QPainter& p, qreal tipX, qreal baseX) {
  QPolygonF head;
  head << QPointF(tipX, 8) << QPointF(baseX, 2.5) << QPointF(baseX, 13.5);
  p.setPen(QPen(kArrowEdge, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(kArrow);
  p.drawPolygon(head);
}

void drawBar(QPainter& p, qreal left) {
  p.setPen(QPen(kArrowEdge, 1));
  p.setBrush(kArrow);
  p.drawRect(QRectF(left, 2.5, 2, 11));
}

}  // namespace

QImage toolbarNew() {
  Canvas c(kPixels, kPixels);
  QPainter& p = c.painter();
  drawSheet(p, QRectF(2.5, 0.5, 9, 13), 3, colour::kPaper, colour::kInk, QColor(0xA8, 0xB4, 0xC4),
            0, 1);
  // A green plus with a white halo so it stands out from the sheet's edge.
  const QColor green(0x2E, 0x9A, 0x3A);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(10, 8, 4, 8));
  p.drawRect(QRectF(8, 10, 8, 4));
  p.setBrush(green);
  p.drawRect(QRectF(11, 9, 2, 6));
  p.drawRect(QRectF(9, 11, 6, 2));
  return c.finish();
}

QImage toolbarModify() {
  Canvas c(kPixels, kPixels);
  QPainter& p = c.painter();
  // A pencil drawn upright, then turned so its point is at the bottom left.
  p.translate(8, 8);
  p.rotate(45);
  const QColor outline(0x6B, 0x4A, 0x10);
  p.setPen(QPen(outline, 0.9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(QColor(0xF2, 0xB8, 0x2E));
  p.drawRect(QRectF(-2.2, -7.5, 4.4, 9.5));  // body
  p.setBrush(QColor(0xE5, 0x6B, 0x6B));
  p.drawRect(QRectF(-2.2, -9.5, 4.4, 2));  // eraser
  QPolygonF wood;
  wood << QPointF(-2.2, 2) << QPointF(2.2, 2) << QPointF(0, 7.5);
  p.setBrush(QColor(0xF3, 0xD9, 0xA8));
  p.drawPolygon(wood);
  QPolygonF lead;
  lead << QPointF(-0.9, 5.2) << QPointF(0.9, 5.2) << QPointF(0, 7.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x33, 0x33, 0x33));
  p.drawPolygon(lead);
  return c.finish();
}

QImage toolbarDelete() {
  Canvas c(kPixels, kPixels);
  QPainter& p = c.painter();
  const QLineF a(3.5, 3.5, 12.5, 12.5), b(12.5, 3.5, 3.5, 12.5);
  p.setPen(QPen(QColor(0x9E, 0x16, 0x16), 4.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a);
  p.drawLine(b);
  p.setPen(QPen(QColor(0xE2, 0x2E, 0x2E), 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a);
  p.drawLine(b);
  return c.finish();
}

QImage toolbarFirst() {
  Canvas c(kPixels, kPixels);
  drawBar(c.painter(), 2.5);
  drawArrowHead(c.painter(), 6.5, 13.5);
  return c.finish();
}

QImage toolbarLast() {
  Canvas c(kPixels, kPixels);
  drawArrowHead(c.painter(), 9.5, 2.5);
  drawBar(c.painter(), 11.5);
  return c.finish();
}

QImage toolbarPrevious() {
  Canvas c(kPixels, kPixels);
  drawArrowHead(c.painter(), 3.5, 11.5);
  return c.finish();
}

QImage toolbarNext() {
  Canvas c(kPixels, kPixels);
  drawArrowHead(c.painter(), 12.5, 4.5);
  return c.finish();
}

}  // namespace zp::pictures
