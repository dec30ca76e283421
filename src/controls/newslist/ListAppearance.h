#pragma once
// The news list's colour set and selection flags, with their defaults. Every
// row reads the colours when it is drawn. Colours are 0x00BBGGRR.
#include <array>
#include <cstdint>

namespace zp {

enum class ListColor {
  BackColor,
  BackColorOver,
  BackColorSelected,
  ForeColor,
  ForeColorOver,
  ForeColorSelected,
  // The three caption colours are kept but rows never draw with them:
  // captions use the fixed colours of ItemListColors.h.
  ForeColorCaption,
  ForeColorCaptionOver,
  ForeColorCaptionSelected,
};

struct ListColorDefault {
  ListColor color;
  uint32_t value;
};

inline constexpr std::array<ListColorDefault, 9> kListColorDefaults{{
    {ListColor::BackColor, 0xFFFFFF},
    {ListColor::BackColorOver, 0xFFC0C0},
    {ListColor::BackColorSelected, 0xFF0000},
    {ListColor::ForeColor, 0x000000},
    {ListColor::ForeColorOver, 0x0000FF},
    {ListColor::ForeColorSelected, 0xFFFFFF},
    {ListColor::ForeColorCaption, 0x000000},
    {ListColor::ForeColorCaptionOver, 0x0000FF},
    {ListColor::ForeColorCaptionSelected, 0xFFFFFF},
}};

struct ListAppearance {
  std::array<uint32_t, kListColorDefaults.size()> colors{};
  bool MultiSelect = false;
  bool Enabled = true;

  ListAppearance() {
    for (const ListColorDefault& d : kListColorDefaults) set(d.color, d.value);
  }
  uint32_t get(ListColor c) const { return colors[static_cast<size_t>(c)]; }
  void set(ListColor c, uint32_t value) { colors[static_cast<size_t>(c)] = value; }
};

}  // namespace zp
