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
  // The three caption colours are kept and persisted but rows never draw with
  // them: captions use the fixed colours of ItemListColors.h.
  ForeColorCaption,
  ForeColorCaptionOver,
  ForeColorCaptionSelected,
};

struct ListColorProperty {
  ListColor color;
  const char* name;  // the stored property name
  uint32_t defaultValue;
};

// In the order the properties are read and written.
inline constexpr std::array<ListColorProperty, 9> kListColorProperties{{
    {ListColor::BackColor, "BackColor", 0xFFFFFF},
    {ListColor::BackColorOver, "BackColorOver", 0xFFC0C0},
    {ListColor::BackColorSelected, "BackColorSelected", 0xFF0000},
    {ListColor::ForeColor, "ForeColor", 0x000000},
    {ListColor::ForeColorOver, "ForeColorOver", 0x0000FF},
    {ListColor::ForeColorSelected, "ForeColorSelected", 0xFFFFFF},
    {ListColor::ForeColorCaption, "ForeColorCaption", 0x000000},
    {ListColor::ForeColorCaptionOver, "ForeColorCaptionOver", 0x0000FF},
    {ListColor::ForeColorCaptionSelected, "ForeColorCaptionSelected", 0xFFFFFF},
}};

struct ListAppearance {
  std::array<uint32_t, kListColorProperties.size()> colors{};
  bool MultiSelect = false;
  bool Enabled = true;

  ListAppearance() {
    for (const ListColorProperty& p : kListColorProperties) set(p.color, p.defaultValue);
  }
  uint32_t get(ListColor c) const { return colors[static_cast<size_t>(c)]; }
  void set(ListColor c, uint32_t value) { colors[static_cast<size_t>(c)] = value; }
};

}  // namespace zp
