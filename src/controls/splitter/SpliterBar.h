#pragma once
// What the two splitter bars share: a control laid over the whole area it
// divides that shows and takes the mouse only on its bar and, while dragging,
// on the grey outline of the bar; everywhere else the panes beneath get the
// clicks. Positions and sizes are in twips, colours 0x00BBGGRR.
// SpliterHorizontal and SpliterVertical name the position and thickness per axis.
#include <QWidget>
#include <cstdint>

#include "controls/splitter/SpliterAxis.h"

namespace zp {

class SpliterBar : public QWidget {
  Q_OBJECT

 public:
  // The least distance of the bar's edge from either end of the control.
  int16_t Minimo() const { return axis_.minimo(); }
  void setMinimo(int16_t value);
  // 0 no border, 1 a single line around the bar.
  int BorderStyle() const { return borderStyle_; }
  void setBorderStyle(int value);
  uint32_t BarBackColor() const { return barBackColor_; }
  void setBarBackColor(uint32_t value);

  // Gives the control a new size in twips; -1 takes the container's inner
  // width or height. The bar keeps its position along the dividing axis. A
  // control without a container keeps its size for a -1. A control shown
  // before any call fills its container.
  void Resize(int intWidth, int intHeight);

  // The bar and the outline as they stand, in pixels of the control.
  QRect barRect() const;
  QRect outlineRect() const;
  bool outlineShown() const { return axis_.outlineVisible(); }

 signals:
  // The bar was moved by a drag or a double-click: its new edge in whole twips
  // (SpliterTop or SpliterLeft). Also raised by a click without movement.
  void SpliterMoved(int position);

 protected:
  SpliterBar(Qt::Orientation orientation, QWidget* parent);

  // The axis the bar moves along: vertical for the horizontal bar.
  bool movesDown() const { return orientation_ == Qt::Horizontal; }
  double twipsAlong() const;
  double twipsAcross() const;
  // The control's length along the axis in twips.
  double extent() const;
  int position() const { return axis_.roundedPosition(); }
  void setPosition(int value);
  int thickness() const { return axis_.thickness(); }
  void setThickness(int value);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void refresh();
  int toPixelsAlong(double twips) const;
  int toPixelsAcross(double twips) const;

  Qt::Orientation orientation_;
  SpliterAxis axis_;
  int borderStyle_ = 0;
  uint32_t barBackColor_ = 0xFFC0C0;
  bool sizedByContainer_ = false;
};

}  // namespace zp
