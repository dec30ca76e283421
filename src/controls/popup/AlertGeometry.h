#pragma once
// Where the pop-up goes and how big it is. Window places are in twips, the
// contents are laid out in pixels.
#include <cstdint>

namespace zp {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct AlertRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
};

namespace alert {
// Design geometry in twips.
inline constexpr AlertRect kWindow{0, 0, 2400, 2000};
inline constexpr AlertRect kIcon{30, 30, 240, 240};
inline constexpr AlertRect kTitle{345, 30, 1905, 240};
inline constexpr AlertRect kMessage{60, 330, 2175, 195};
// A pop-up that lists news is this much wider, so that titles read.
inline constexpr int32_t kNewsWindowWidth = 4800;
// Room left below the message when the window fits its height to it, in pixels.
inline constexpr int kAutoFitMarginPixels = 15;
}  // namespace alert

// The screen's limits in twips, as the pop-up places itself by them.
struct AlertLimits {
  int32_t rightLimit = 0;    // the work area's right edge
  int32_t bottomLimit = 0;   // the work area's bottom edge
  int32_t screenHeight = 0;  // the screen's bottom edge
};

// Limits from the work area and the screen in pixels (right and bottom edges
// are exclusive: x + width, y + height) and the logical dpi of each axis.
AlertLimits alertLimits(const PixelRect& workArea, const PixelRect& screen, double dpiX,
                        double dpiY);

// The window's place on loading: its right edge on the work area's right
// edge, its top just below the work area, design size.
AlertRect initialAlertPlace(const AlertLimits& limits);

// The window height, in twips, that fits a message label placed at
// messageTopPixels with messageHeightPixels.
int32_t autoFitHeight(int messageTopPixels, int messageHeightPixels, double dpiY);

// A design rectangle converted to pixels.
PixelRect toPixels(const AlertRect& r, double dpiX, double dpiY);

}  // namespace zp
