#pragma once
// Where the dividers go in the room they divide: as the user left them when
// that still leaves every pane readable, else at sensible proportions. All
// sizes in pixels.
#include <optional>

namespace zp {

// The room of the dividers: the tree beside the list over the reading pane.
struct PaneRoom {
  int width = 0;      // the tree, the vertical bar and the list side by side
  int height = 0;     // the list (with the filter bar), the bar and the pane
  int barWidth = 0;   // the vertical divider's thickness
  int barHeight = 0;  // the horizontal divider's thickness
  int filterBar = 0;  // the filter bar that heads the list
  int rowHeight = 0;  // one news row
};

// The dividers as shares of the room: the tree's width of its width, the
// list's height (filter bar included) of its height.
struct PaneShares {
  double tree = 0;
  double list = 0;
};

struct PanePlace {
  int treeWidth = 0;
  int listHeight = 0;  // the filter bar included
  bool operator==(const PanePlace&) const = default;
};

inline constexpr PaneShares kSensibleShares{0.25, 0.35};
inline constexpr int kLeastListWidth = 300;
inline constexpr int kLeastListRows = 5;
inline constexpr int kLeastPaneHeight = 200;

// The place of the shares in the room.
PanePlace placeOf(const PaneRoom& room, const PaneShares& shares);
// Whether the list keeps kLeastListRows rows and kLeastListWidth, and the
// pane kLeastPaneHeight.
bool fits(const PaneRoom& room, const PanePlace& place);
// The saved shares when they fit, else the sensible ones moved as far as the
// least sizes ask (as far as the room allows).
PanePlace fitPanes(const PaneRoom& room, const std::optional<PaneShares>& saved);

}  // namespace zp
