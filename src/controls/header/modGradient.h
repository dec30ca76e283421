#pragma once
// The header's gradient, one line per pixel: how many steps it has and the
// colour of every line. Plain arithmetic, so that the rounding can be checked
// without painting.
#include <cstdint>
#include <vector>

namespace zp::modGradient {

// The highest fill percentage; larger values are cut to it.
constexpr int kMaxFillLimit = 100;

// N, the index of the last line: maxFill percent of extentPixels (the box's
// width for a horizontal gradient, its height for a vertical one), rounded to
// the nearest whole number with halves to even. maxFill above 100 counts as 100.
int gradientSteps(int maxFill, int extentPixels);

// The colour (0x00BBGGRR) of line i of a gradient with steps N from leftColor to
// rightColor: each of red, green and blue is c1 + (c2 - c1) / N * i, rounded to
// the nearest whole number with halves to even. Line 0 is leftColor, line N is
// rightColor. Requires steps > 0 and 0 <= i <= steps.
uint32_t lineColor(uint32_t leftColor, uint32_t rightColor, int steps, int i);

// The colours of lines 0..N (N + 1 entries) for gradientSteps(maxFill,
// extentPixels). Empty when N < 1: a gradient without steps draws nothing.
std::vector<uint32_t> gradientLines(uint32_t leftColor, uint32_t rightColor, int maxFill,
                                    int extentPixels);

}  // namespace zp::modGradient
