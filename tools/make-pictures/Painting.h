#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace zp::pictures {

// The few colours every picture shares, so the set reads as one family.
namespace colour {
inline const QColor kFeed{0xF2, 0x8A, 0x24};  // the orange of news feeds
inline const QColor kFeedEdge{0xC9, 0x62, 0x12};
inline const QColor kBrand{0x99, 0x33, 0x00};  // the news page's banner brown
inline const QColor kBlue{0x1F, 0x6F, 0xD8};   // "new" and web things
inline const QColor kBlueEdge{0x15, 0x4C, 0x99};
inline const QColor kInk{0x5A, 0x64, 0x72};  // outlines of paper
inline const QColor kPaper{0xFF, 0xFF, 0xFF};
}  // namespace colour

// A transparent square picture of `pixels` side, and a painter on it whose coordinates
// run from 0 to `design` whatever the pixel size, with antialiasing on.
class Canvas {
 public:
  Canvas(int pixels, qreal design);
  QPainter& painter() { return painter_; }
  QImage finish();

 private:
  QImage image_;
  QPainter painter_;
};

// A sheet of paper with its top right corner folded down; `lines` grey or coloured text
// lines across it. Paper colour, outline and line colour are the caller's.
void drawSheet(QPainter& p, const QRectF& r, qreal fold, QColor paper, QColor outline,
               QColor lineColour, int lines, qreal penWidth);

// The feed symbol, a dot and two quarter arcs around it, in `colour`, filling `r`
// (the dot sits in the bottom left corner).
void drawFeedSymbol(QPainter& p, const QRectF& r, QColor colour);

// A rounded orange square carrying the white feed symbol.
void drawFeedSquare(QPainter& p, const QRectF& r);

// A filled dot with a ring of `ringColour` around it, the sign for "new".
void drawBadge(QPainter& p, QPointF centre, qreal radius, qreal ring, QColor fill,
               QColor ringColour);

}  // namespace zp::pictures
