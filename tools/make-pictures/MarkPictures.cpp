#include <QPainterPath>
#include <QPolygonF>

#include "Painting.h"
#include "Pictures.h"

namespace zp::pictures {
namespace {

struct MarkColours {
  QColor back, backEdge, front, frontEdge, letter, feed;
};

// The program's mark in a 64-unit square: a brown square behind an orange one, the colours
// of the news page and of feeds, with a white Z on the orange one and a small feed sign in
// the brown corner that shows.
void drawMark(QPainter& p, const MarkColours& c) {
  const qreal edge = 2;
  p.setPen(QPen(c.backEdge, edge));
  p.setBrush(c.back);
  p.drawRoundedRect(QRectF(15, 2, 47, 47), 10, 10);
  drawFeedSymbol(p, QRectF(49, 4, 11.5, 11.5), c.feed);
  p.setPen(QPen(c.frontEdge, edge));
  p.setBrush(c.front);
  const QRectF front(2, 15, 47, 47);
  p.drawRoundedRect(front, 10, 10);

  auto at = [&front](qreal x, qreal y) {
    return QPointF(front.left() + x * front.width(), front.top() + y * front.height());
  };
  QPolygonF z;
  z << at(0.2, 0.2) << at(0.8, 0.2) << at(0.8, 0.36) << at(0.47, 0.64) << at(0.8, 0.64)
    << at(0.8, 0.8) << at(0.2, 0.8) << at(0.2, 0.64) << at(0.53, 0.36) << at(0.2, 0.36);
  p.setPen(Qt::NoPen);
  p.setBrush(c.letter);
  p.drawPolygon(z);
}

QImage marker(QColor fill, QColor edge, bool shine) {
  Canvas c(12, 12);
  QPainter& p = c.painter();
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawEllipse(QPointF(6, 6), 4.5, 4.5);
  if (shine) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(4.6, 4.6), 1.4, 1.4);
  }
  return c.finish();
}

}  // namespace

QImage programIcon(int pixels) {
  Canvas c(pixels, 64);
  drawMark(c.painter(), {colour::kBrand, colour::kBrand.darker(130), colour::kFeed,
                         colour::kFeedEdge, Qt::white, QColor(0xF8, 0xB8, 0x7A)});
  return c.finish();
}

QImage pageWatermark() {
  // Pale enough that the page text stays easy to read over it.
  Canvas c(160, 64);
  drawMark(c.painter(),
           {QColor(0xF1, 0xE2, 0xD6), QColor(0xE6, 0xD0, 0xBE), QColor(0xF9, 0xE9, 0xD6),
            QColor(0xEE, 0xD6, 0xBA), Qt::white, QColor(0xFB, 0xF3, 0xEA)});
  return c.finish();
}

QImage newItemMarker() { return marker(QColor(0xF0, 0x5A, 0x1E), QColor(0xB8, 0x3A, 0x0C), true); }

QImage readItemMarker() {
  return marker(QColor(0xC4, 0xC4, 0xC4), QColor(0x96, 0x96, 0x96), false);
}

}  // namespace zp::pictures
