#pragma once
// The bar between the project tree on the left and the news panes on the
// right: it moves left and right, and SpliterLeft is the distance of its left
// edge from the control's left, in twips.
#include "controls/splitter/SpliterBar.h"

namespace zp {

class SpliterVertical : public SpliterBar {
  Q_OBJECT

 public:
  // The bar starts at half the control's width, 120 twips thick, Minimo 1500.
  explicit SpliterVertical(QWidget* parent = nullptr);

  // Read rounded to a whole twip; written as given, without limits.
  int SpliterLeft() const { return position(); }
  void setSpliterLeft(int value) { setPosition(value); }
  // The bar's width; a written value is clamped to 120..500.
  int SpliterPictureWidth() const { return thickness(); }
  void setSpliterPictureWidth(int value) { setThickness(value); }
};

}  // namespace zp
