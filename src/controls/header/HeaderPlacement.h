#pragma once
// Where the header puts its caption and icon. Plain arithmetic in twips, so the
// placement of every alignment can be checked without a window.
namespace zp {

// Values of the header's Alignment property.
constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = 1;
constexpr int kAlignRight = 2;
constexpr int kAlignIconAbove = 3;  // only with an icon

// How the lines of a multi-line caption line up with each other.
enum class CaptionJustify { Left, Center, Right };

// The sizes the placement works from, all in twips; pxX and pxY are the twips
// per pixel across and down.
struct HeaderMetrics {
  double boxWidth = 0;
  double boxHeight = 0;
  double captionWidth = 0;
  double captionHeight = 0;
  double iconWidth = 0;
  double iconHeight = 0;
  double pxX = 15;
  double pxY = 15;
};

// The caption's and the icon's places in twips.
struct HeaderPlacement {
  double captionLeft = 0;
  double captionTop = 0;
  double iconLeft = 120;
  double iconTop = 120;
  bool iconVisible = true;
  CaptionJustify justify = CaptionJustify::Left;
};

// The places after a redraw, starting from the current ones: a place that no
// rule sets for the given alignment is kept (the icon keeps its left with a
// multi-line caption; the caption keeps its left for an alignment the rules do
// not know, or for alignment 3 without an icon). Halving rounds the difference
// to a whole twip (halves to even) and then drops the remainder of the
// division by 2.
HeaderPlacement placeHeader(const HeaderMetrics& metrics, int alignment, bool hasIcon,
                            bool multiLine, HeaderPlacement current);

}  // namespace zp
