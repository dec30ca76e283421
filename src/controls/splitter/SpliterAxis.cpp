#include "controls/splitter/SpliterAxis.h"

#include <algorithm>
#include <cmath>

namespace zp {

int roundTwip(double twips) {
  // std::nearbyint rounds halves to even in the default rounding mode, which
  // the program never changes.
  return static_cast<int>(std::nearbyint(twips));
}

int clampSpliterThickness(int value) {
  return std::clamp(value, kSpliterThinnest, kSpliterThickest);
}

double spliterDragLimit(double wanted, double extent, int minimo) {
  if (wanted < minimo) return minimo;
  const double greatest = extent - minimo;
  if (static_cast<float>(wanted) <= static_cast<float>(greatest)) return wanted;
  return greatest;
}

double spliterToggle(double position, double extent, int minimo) {
  if (std::fabs(position - minimo) > kSpliterToggleNear) return minimo;
  return roundTwip(extent - minimo);
}

void SpliterAxis::press(bool leftButton) {
  if (!leftButton) {
    endDrag();
    return;
  }
  dragging_ = true;
  outlinePosition_ = position_;
  outlineVisible_ = true;
}

bool SpliterAxis::move(bool onlyLeftHeld, double offset, double extent) {
  if (!onlyLeftHeld || !dragging_) {
    endDrag();
    return false;
  }
  const double before = outlinePosition_;
  outlinePosition_ = spliterDragLimit(position_ + offset, extent, minimo_);
  return outlinePosition_ != before;
}

std::optional<int> SpliterAxis::release(bool roundBar) {
  if (!dragging_) return std::nullopt;
  const int announced = roundTwip(outlinePosition_);
  position_ = roundBar ? announced : outlinePosition_;
  endDrag();
  return announced;
}

int SpliterAxis::doubleClick(double extent) {
  position_ = spliterToggle(position_, extent, minimo_);
  return roundedPosition();
}

void SpliterAxis::endDrag() {
  // An abandoned drag must not leave its outline standing over the panes,
  // where it would also swallow their clicks.
  dragging_ = false;
  outlineVisible_ = false;
}

}  // namespace zp
