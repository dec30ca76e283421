#pragma once
// Places and sizes of the controls are kept in twips (1/1440 inch) and
// converted to pixels with the screen's logical dots per inch: 15 twips to the
// pixel at 96 dpi.
#include <cmath>

namespace zp {

inline double twipsPerPixel(double logicalDpi) {
  return 1440.0 / (logicalDpi > 0 ? logicalDpi : 96.0);
}
inline int twipsToPixels(double twips, double logicalDpi) {
  return static_cast<int>(std::lround(twips / twipsPerPixel(logicalDpi)));
}
inline double pixelsToTwips(double pixels, double logicalDpi) {
  return pixels * twipsPerPixel(logicalDpi);
}

}  // namespace zp
