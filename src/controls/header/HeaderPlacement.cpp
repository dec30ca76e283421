#include "controls/header/HeaderPlacement.h"

#include <algorithm>
#include <cmath>

namespace zp {

namespace {

// The difference rounded to a whole twip (halves to even, the default rounding
// mode), then divided by 2 with the remainder dropped.
double halfOf(double difference) {
  return static_cast<double>(static_cast<long long>(std::nearbyint(difference)) / 2);
}

void placeBesideIcon(const HeaderMetrics& m, int alignment, HeaderPlacement& p) {
  switch (alignment) {
    case kAlignLeft:
      p.captionLeft = p.iconLeft + m.iconWidth + 7 * m.pxX;
      p.justify = CaptionJustify::Left;
      break;
    case kAlignCenter:
      // Centred in the room to the right of the icon.
      p.captionLeft = p.iconLeft + m.iconWidth +
                      halfOf(m.boxWidth - (m.iconWidth + p.iconLeft) - m.captionWidth);
      p.justify = CaptionJustify::Center;
      break;
    case kAlignRight:
      p.captionLeft = m.boxWidth - m.captionWidth - 4 * m.pxX;
      p.justify = CaptionJustify::Right;
      break;
    case kAlignIconAbove: {
      const double block = std::nearbyint(m.captionHeight + m.iconHeight + 2 * m.pxY);
      p.iconTop = halfOf(m.boxHeight - block);
      p.captionTop = p.iconTop + m.iconHeight + 2 * m.pxY;
      p.captionLeft = p.iconLeft;
      p.justify = CaptionJustify::Left;
      break;
    }
    default:
      break;
  }
}

void placeAlone(const HeaderMetrics& m, int alignment, HeaderPlacement& p) {
  switch (alignment) {
    case kAlignLeft:
      p.captionLeft = 4 * m.pxX;
      p.justify = CaptionJustify::Left;
      break;
    case kAlignCenter:
      p.captionLeft = halfOf(m.boxWidth - m.captionWidth);
      p.justify = CaptionJustify::Center;
      break;
    case kAlignRight:
      p.captionLeft = m.boxWidth - m.captionWidth - 4 * m.pxX;
      p.justify = CaptionJustify::Right;
      break;
    default:
      break;
  }
}

}  // namespace

HeaderPlacement placeHeader(const HeaderMetrics& m, int alignment, bool hasIcon, bool multiLine,
                            HeaderPlacement current) {
  HeaderPlacement p = current;
  p.captionTop = halfOf(m.boxHeight - m.captionHeight);
  p.iconVisible = hasIcon;
  if (!hasIcon) {
    placeAlone(m, alignment, p);
    return p;
  }
  if (!multiLine) {
    p.iconLeft = 4 * m.pxX;
    p.iconTop = halfOf(m.boxHeight - m.iconHeight);
  } else {
    // The taller of the two is centred and the other lines up with its top.
    p.captionTop = halfOf(m.boxHeight - std::max(m.iconHeight, m.captionHeight));
    p.iconTop = p.captionTop;
  }
  placeBesideIcon(m, alignment, p);
  return p;
}

}  // namespace zp
