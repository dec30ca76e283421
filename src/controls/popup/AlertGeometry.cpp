/*
 * Converts the screen's pixel edges to rounded twips limits, then derives from them and the design
 * sizes the pop-up's starting place, its fitted height and its rectangles in pixels.
 */
#include "controls/popup/AlertGeometry.h"

#include <cmath>

#include "controls/Twips.h"

namespace zp {

namespace {
int32_t roundedTwips(double pixels, double dpi) {
  return static_cast<int32_t>(std::lround(pixelsToTwips(pixels, dpi)));
}
}  // namespace

AlertLimits alertLimits(const PixelRect& workArea, const PixelRect& screen, double dpiX,
                        double dpiY) {
  AlertLimits limits;
  limits.rightLimit = roundedTwips(workArea.x + workArea.width, dpiX);
  limits.bottomLimit = roundedTwips(workArea.y + workArea.height, dpiY);
  limits.screenHeight = roundedTwips(screen.y + screen.height, dpiY);
  return limits;
}

AlertRect initialAlertPlace(const AlertLimits& limits) {
  // The top is the work area's bottom edge, so the window starts wholly below it, right-aligned at
  // the design width.
  return {limits.rightLimit - alert::kWindow.width, limits.bottomLimit, alert::kWindow.width,
          alert::kWindow.height};
}

int32_t autoFitHeight(int messageTopPixels, int messageHeightPixels, double dpiY) {
  // A label at 100 pixels and 50 pixels tall gives 165 pixels, turned into twips at dpiY.
  return roundedTwips(messageTopPixels + messageHeightPixels + alert::kAutoFitMarginPixels, dpiY);
}

PixelRect toPixels(const AlertRect& r, double dpiX, double dpiY) {
  return {twipsToPixels(r.left, dpiX), twipsToPixels(r.top, dpiY), twipsToPixels(r.width, dpiX),
          twipsToPixels(r.height, dpiY)};
}

}  // namespace zp
