#pragma once
// The pop-up's background and frame, drawn with QPainter so that a window or
// an image can be painted alike.
#include <QColor>
#include <QRegion>
#include <QSize>

class QPainter;

namespace zp {

enum class AlertFill {
  Corner,  // white fading to the colour towards the bottom right corner
  Tube,    // the colour at top and bottom, white across the middle
};

enum class AlertFrame { Rounded, Rectangular };

// Fills the whole size. Without gradients (capability 0) the fill is plain
// backColor.
void paintAlertBackground(QPainter& painter, QSize size, AlertFill fill, int capability,
                          const QColor& backColor);

// Draws the two-line frame: buttonFace on the outer edge, backColor inside it.
void paintAlertFrame(QPainter& painter, QSize size, AlertFrame frame, const QColor& buttonFace,
                     const QColor& backColor);

// The window's shape: rounded corners for the rounded frame, else the whole rectangle.
QRegion alertShape(QSize size, AlertFrame frame);

}  // namespace zp
