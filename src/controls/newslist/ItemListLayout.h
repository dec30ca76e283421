#pragma once
// Where the parts of a news list row lie, in twips relative to the row's
// top-left corner, which part is under a point, and how its texts fill their
// boxes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

struct ItemListRect {
  double left = 0, top = 0, width = 0, height = 0;
  bool contains(double x, double y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
  bool operator==(const ItemListRect&) const = default;
};

enum class RowPart { None, Body, MainIcon, Caption, SubCaption, CheckImage, Description };

struct ItemListArrangement {
  ItemListRect imgMain, lblCaption, lblSubCaption, imgChecked, lblDescription;
  // The news' picture at the left of the description; empty when not shown.
  ItemListRect imgThumbnail{};
};

// The least width the description keeps beside a thumbnail; a narrower row
// shows none.
inline constexpr double kThumbnailLeastTextWidth = 1500;

// The parts as a new row is designed, before the first arrangement.
ItemListArrangement itemListDesign();

// Arranges the parts for a row of inner size width x height whose sub-caption
// text is subCaptionWidth wide (the sub-caption's width follows its text).
// A step that would give its part a negative width or height is skipped and
// leaves that part at its design place, as a new row has it.
// With a thumbnail, the picture takes the left of the description's box, as
// high as the box and 4:3 wide, and the description moves to its right,
// unless that leaves it less than kThumbnailLeastTextWidth (or the
// description was not arranged): then the row is arranged as without one.
ItemListArrangement arrangeItemList(double width, double height, double subCaptionWidth,
                                    bool withThumbnail = false);

// The part under (x, y) in a row of that arrangement and size: the check image,
// main icon, caption or description, else Body; None outside the row. The
// sub-caption takes no mouse input, so a point on it falls to what lies below.
RowPart itemListPartAt(const ItemListArrangement& a, double width, double height, double x,
                       double y);

// The rectangle of a part in that arrangement; the whole row for Body.
ItemListRect itemListPartRect(const ItemListArrangement& a, double width, double height,
                              RowPart part);

// The lines a text shows in a box maxLines lines high and width wide, as
// widthOf measures a piece of text: words are kept whole and go to the next
// line when they do not fit, runs of blanks read as one; a word wider than
// the box is broken between characters. A text that does not fit ends on the
// last line after a whole word with "…" (a last line that holds only part of
// a word ends inside it), so no line is ever cut off by the box.
std::vector<std::string> fitTextLines(std::string_view text, int maxLines, double width,
                                      const std::function<double(std::string_view)>& widthOf);

}  // namespace zp
