#pragma once
// The colours a row is drawn in, chosen from its selected and pointer-over
// state and the list's colour set. Colours are 0x00BBGGRR.
#include <cstdint>
#include <optional>

#include "controls/newslist/ListAppearance.h"

namespace zp {

struct ItemListColors {
  // Captions and sub-captions have fixed colours, whatever the list's caption
  // colours say.
  static constexpr uint32_t kCaption = 0xFF0000;          // blue
  static constexpr uint32_t kCaptionSelected = 0xFFFFFF;  // white
  static constexpr uint32_t kSubCaption = 0x0000FF;       // red
  static constexpr uint32_t kSubCaptionSelected = 0xFFFFFF;

  uint32_t background;
  uint32_t caption;
  uint32_t subCaption;
  uint32_t description;
};

// captionOverride is a caption colour written since the row was last drawn;
// it wins over the fixed caption colours.
inline ItemListColors itemListColors(const ListAppearance& a, bool selected, bool over,
                                     std::optional<uint32_t> captionOverride = std::nullopt) {
  ItemListColors c{};
  if (selected) {
    c.background = a.get(ListColor::BackColorSelected);
    c.description = a.get(ListColor::ForeColorSelected);
  } else if (over) {
    c.background = a.get(ListColor::BackColorOver);
    c.description = a.get(ListColor::ForeColorOver);
  } else {
    c.background = a.get(ListColor::BackColor);
    c.description = a.get(ListColor::ForeColor);
  }
  c.caption = captionOverride.value_or(selected ? ItemListColors::kCaptionSelected
                                                : ItemListColors::kCaption);
  c.subCaption = selected ? ItemListColors::kSubCaptionSelected : ItemListColors::kSubCaption;
  return c;
}

}  // namespace zp
