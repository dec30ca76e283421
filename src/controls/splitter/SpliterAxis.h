#pragma once
// The arithmetic of a splitter bar along the axis it divides: its position,
// limits, thickness, the drag outline and the double-click toggle. Everything
// is in twips; "extent" is the control's length along the axis (its height for
// the horizontal bar, its width for the vertical one). The widgets in
// SpliterHorizontal.h and SpliterVertical.h feed it the mouse.
#include <cstdint>
#include <optional>

namespace zp {

constexpr int kSpliterThinnest = 120;
constexpr int kSpliterThickest = 500;
// A bar closer than this to its least position is taken to stand there, so a
// double-click sends it to the far end instead.
constexpr double kSpliterToggleNear = 60;

// Rounded to a whole twip, halves to even.
int roundTwip(double twips);
// The thickness kept for a written value: value clamped to 120..500.
int clampSpliterThickness(int value);
// Where the outline goes for a wanted position: minimo when wanted is below it,
// else wanted while it is at most extent - minimo (compared in single
// precision), else extent - minimo.
double spliterDragLimit(double wanted, double extent, int minimo);
// Where a double-click sends a bar at position: to minimo when it is more than
// 60 away from it, else to extent - minimo rounded to a whole twip.
double spliterToggle(double position, double extent, int minimo);

class SpliterAxis {
 public:
  // The bar starts at half the extent, not dragging.
  explicit SpliterAxis(double extent) : position_(extent / 2) {}

  int16_t minimo() const { return minimo_; }
  void setMinimo(int16_t value) { minimo_ = value; }
  int thickness() const { return thickness_; }
  void setThickness(int value) { thickness_ = clampSpliterThickness(value); }
  // The bar's edge, exactly and as read (rounded to a whole twip).
  double position() const { return position_; }
  int roundedPosition() const { return roundTwip(position_); }
  void setPosition(double value) { position_ = value; }

  bool dragging() const { return dragging_; }
  bool outlineVisible() const { return outlineVisible_; }
  double outlinePosition() const { return outlinePosition_; }

  // A button pressed on the bar. The left one starts a drag and shows the
  // outline at the bar; any other ends a drag in progress.
  void press(bool leftButton);
  // The pointer moved offset twips from the bar's edge with onlyLeftHeld
  // telling whether the left button alone is held. While dragging, the outline
  // follows within the limits (the bar stays); otherwise, or when other
  // buttons are held, the drag ends. Returns whether the outline moved.
  bool move(bool onlyLeftHeld, double offset, double extent);
  // A button released. Ends a drag: the bar takes the outline's position
  // (rounded to a whole twip when roundBar), the outline hides, and the
  // outline's rounded position is returned to be announced. Without a drag,
  // nothing.
  std::optional<int> release(bool roundBar);
  // A left double-click on the bar: toggles between the least and the
  // greatest position and returns the rounded new position to be announced.
  int doubleClick(double extent);

 private:
  void endDrag();

  int16_t minimo_ = 1500;
  int thickness_ = kSpliterThinnest;
  double position_;
  bool dragging_ = false;
  bool outlineVisible_ = false;
  double outlinePosition_ = 0;
};

}  // namespace zp
