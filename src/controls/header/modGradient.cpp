#include "controls/header/modGradient.h"

#include <algorithm>
#include <cmath>

namespace zp::modGradient {

namespace {

// std::nearbyint rounds halves to even in the default rounding mode, which the
// program never changes.
int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int component(uint32_t color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

int blend(int from, int to, int steps, int i) {
  // Evaluated as (to - from) / steps * i in double, left to right, so that the
  // halves fall exactly where the division leaves them.
  return roundHalfEven(from + static_cast<double>(to - from) / steps * i);
}

}  // namespace

int gradientSteps(int maxFill, int extentPixels) {
  const int fill = std::min(maxFill, kMaxFillLimit);
  return roundHalfEven(fill * (extentPixels / 100.0));
}

uint32_t lineColor(uint32_t leftColor, uint32_t rightColor, int steps, int i) {
  uint32_t color = 0;
  for (int shift : {0, 8, 16}) {
    const int value = blend(component(leftColor, shift), component(rightColor, shift), steps, i);
    color |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << shift;
  }
  return color;
}

std::vector<uint32_t> gradientLines(uint32_t leftColor, uint32_t rightColor, int maxFill,
                                    int extentPixels) {
  std::vector<uint32_t> lines;
  const int steps = gradientSteps(maxFill, extentPixels);
  if (steps < 1) return lines;
  lines.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) lines.push_back(lineColor(leftColor, rightColor, steps, i));
  return lines;
}

}  // namespace zp::modGradient
