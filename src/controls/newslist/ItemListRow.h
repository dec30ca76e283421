#pragma once
// One row of the news list as plain data. The list keeps these in a vector;
// ItemList is the handle through which callers read and write one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "controls/newslist/RowTexts.h"

namespace zp {

// The caption's font. An empty family or a point size of 0 means the list's
// own font family or size.
struct CaptionFont {
  std::string family;
  double pointSize = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const CaptionFont&) const = default;
};

struct ItemListRow {
  static constexpr double kHeight = 825;  // twips; every row is this high
  static constexpr std::int64_t kNoInstant = INT64_MIN;

  RowTexts texts;
  std::string_view Key() const { return texts.get(RowTexts::key); }
  std::string_view Caption() const { return texts.get(RowTexts::caption); }
  std::string_view SubCaption() const { return texts.get(RowTexts::subCaption); }
  std::string_view Description() const { return texts.get(RowTexts::description); }
  std::string_view Tag() const { return texts.get(RowTexts::tag); }
  // The channel's name, shown before the date; empty in a channel's list.
  std::string_view Source() const { return texts.get(RowTexts::source); }
  // The address of the news' picture the feed gives; empty for none.
  std::string_view Thumbnail() const { return texts.get(RowTexts::thumbnail); }
  // Seconds since 1970 the row sorts by; kNoInstant: by the date text.
  std::int64_t SortInstant = kNoInstant;
  bool Checked = false;
  bool Starred = false;  // a star at the row's right edge
  bool Selected = false;
  bool IsOver = false;
  int IconMain = 0;        // 1-based index into the list's pictures; 0 none
  std::uint16_t font = 0;  // the list's caption fonts, ListMultipleModel::fontOf
  double Width = 0;        // twips; rows sit at the list's left edge

  // What the screen shows lags behind the fields until the row is redrawn:
  // the texts and the selection as of the last redraw, and a caption colour
  // written since then.
  struct ShownTexts {
    std::string caption, subCaption, description;
  };
  std::unique_ptr<ShownTexts> staleTexts;  // set only while a text write waits for a redraw
  bool shownSelected = false;
  bool shownOver = false;
  std::optional<uint32_t> captionColor;

  bool keyIndexed = false;      // the list's key index knows this row
  bool awaitingRedraw = false;  // queued for the next row positioning

  std::string_view shownCaption() const { return staleTexts ? staleTexts->caption : Caption(); }
  std::string_view shownSubCaption() const {
    return staleTexts ? staleTexts->subCaption : SubCaption();
  }
  std::string_view shownDescription() const {
    return staleTexts ? staleTexts->description : Description();
  }
};

}  // namespace zp
