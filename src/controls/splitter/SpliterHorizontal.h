#pragma once
// The bar between the news list above and the reading pane below: it moves up
// and down, and SpliterTop is the distance of its top edge from the control's
// top, in twips.
#include "controls/splitter/SpliterBar.h"

namespace zp {

class SpliterHorizontal : public SpliterBar {
  Q_OBJECT

 public:
  // The bar starts at half the control's height, 120 twips thick, Minimo 1500.
  explicit SpliterHorizontal(QWidget* parent = nullptr);

  // Read rounded to a whole twip; written as given, without limits.
  int SpliterTop() const { return position(); }
  void setSpliterTop(int value) { setPosition(value); }
  // The bar's height; a written value is clamped to 120..500.
  int SpliterPictureHeight() const { return thickness(); }
  void setSpliterPictureHeight(int value) { setThickness(value); }
};

}  // namespace zp
