/*
 * Draws the 32 x 32 tree pictures from the shared helpers. Each function opens a Canvas whose
 * design units equal pixels, paints its layers in order and returns finish(). Later shapes cover
 * earlier ones, so badges and globes are drawn after the sheet or square they overlap.
 */
#include <QPainterPath>

#include "Painting.h"
#include "Pictures.h"

namespace zp::pictures {
namespace {

constexpr int kPixels = 32;
// Both news pictures share this rectangle, so read and unread items sit in the same place.
const QRectF kSheet(6.5, 3.5, 19, 25);

}  // namespace

QImage treeNewNews() {
  Canvas c(kPixels, kPixels);
  drawSheet(c.painter(), kSheet, 6, colour::kPaper, colour::kInk, colour::kBlue, 4, 1.5);
  // The white ring separates the orange badge from the sheet's bottom right corner, which it
  // covers.
  drawBadge(c.painter(), QPointF(23.5, 23.5), 5, 1.5, colour::kFeed, Qt::white);
  return c.finish();
}

QImage treeReadNews() {
  Canvas c(kPixels, kPixels);
  drawSheet(c.painter(), kSheet, 6, QColor(0xE4, 0xE4, 0xE4), QColor(0x9A, 0x9A, 0x9A),
            QColor(0xB4, 0xB4, 0xB4), 4, 1.5);
  return c.finish();
}

QImage treeChannel() {
  Canvas c(kPixels, kPixels);
  drawFeedSquare(c.painter(), QRectF(3, 3, 26, 26));
  return c.finish();
}

QImage treeChannelWithNews() {
  Canvas c(kPixels, kPixels);
  // The square is moved left and down from treeChannel's position to leave the top right free for
  // the badge.
  drawFeedSquare(c.painter(), QRectF(1, 5, 26, 26));
  drawBadge(c.painter(), QPointF(25, 7), 5.5, 1.8, colour::kBlue, Qt::white);
  return c.finish();
}

QImage treeFolder() {
  Canvas c(kPixels, kPixels);
  QPainter& p = c.painter();
  const QColor edge(0xA8, 0x78, 0x22);
  p.setPen(QPen(edge, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));

  QPainterPath back;  // the back wall with its tab
  back.moveTo(3.5, 26.5);
  back.lineTo(3.5, 7.5);
  back.lineTo(12, 7.5);
  back.lineTo(15, 10.5);
  back.lineTo(28.5, 10.5);
  back.lineTo(28.5, 26.5);
  back.closeSubpath();
  p.setBrush(QColor(0xDC, 0xA6, 0x3E));
  p.drawPath(back);

  // The front is drawn after the back, so it hides the lower back wall while the tab stays visible
  // above 14.5.
  QPainterPath front;  // the front flap, lighter
  front.moveTo(3.5, 26.5);
  front.lineTo(3.5, 14.5);
  front.lineTo(28.5, 14.5);
  front.lineTo(28.5, 26.5);
  front.closeSubpath();
  p.setBrush(QColor(0xF6, 0xCD, 0x6A));
  p.drawPath(front);
  return c.finish();
}

QImage treeWebPage() {
  Canvas c(kPixels, kPixels);
  QPainter& p = c.painter();
  drawSheet(p, QRectF(3.5, 2.5, 19, 24), 6, colour::kPaper, colour::kInk, QColor(0xA8, 0xB4, 0xC4),
            3, 1.5);

  const QPointF centre(20.5, 20.5);
  const qreal r = 9;
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(colour::kBlue);
  // A disc 0.75 larger with a white pen draws a halo that lifts the globe off the sheet behind it.
  p.drawEllipse(centre, r + 0.75, r + 0.75);
  p.setPen(QPen(colour::kBlueEdge, 1));
  p.drawEllipse(centre, r, r);
  // Meridian, equator and two parallels in pale blue.
  p.setPen(QPen(QColor(0xCF, 0xE6, 0xFF), 1.5));
  p.setBrush(Qt::NoBrush);
  // The narrow ellipse is the curved meridian, and the lines below stop 0.5 short of the rim so
  // they stay inside the globe's edge.
  p.drawEllipse(centre, r * 0.42, r - 0.5);
  p.drawLine(QPointF(centre.x() - r + 0.5, centre.y()), QPointF(centre.x() + r - 0.5, centre.y()));
  p.drawLine(QPointF(centre.x(), centre.y() - r + 0.5), QPointF(centre.x(), centre.y() + r - 0.5));
  return c.finish();
}

}  // namespace zp::pictures
