#include "mainwindow/PaneFit.h"

#include <algorithm>
#include <cmath>

namespace zp {
namespace {

int leastListHeight(const PaneRoom& room) {
  return room.filterBar + kLeastListRows * room.rowHeight;
}

}  // namespace

PanePlace placeOf(const PaneRoom& room, const PaneShares& shares) {
  return {static_cast<int>(std::lround(shares.tree * room.width)),
          static_cast<int>(std::lround(shares.list * room.height))};
}

bool fits(const PaneRoom& room, const PanePlace& place) {
  const int listWidth = room.width - place.treeWidth - room.barWidth;
  const int paneHeight = room.height - place.listHeight - room.barHeight;
  return place.treeWidth > 0 && listWidth >= kLeastListWidth &&
         place.listHeight >= leastListHeight(room) && paneHeight >= kLeastPaneHeight;
}

PanePlace fitPanes(const PaneRoom& room, const std::optional<PaneShares>& saved) {
  if (saved) {
    if (const PanePlace place = placeOf(room, *saved); fits(room, place)) return place;
  }
  PanePlace place = placeOf(room, kSensibleShares);
  // The list keeps its width and its rows, and the pane its height; in a
  // room too small for all of them the rows go before the pane's height,
  // down to the filter bar and one row, which the pane then gives way to.
  place.treeWidth =
      std::max(0, std::min(place.treeWidth, room.width - room.barWidth - kLeastListWidth));
  place.listHeight = std::max(place.listHeight, leastListHeight(room));
  place.listHeight =
      std::max(0, std::min(place.listHeight, room.height - room.barHeight - kLeastPaneHeight));
  place.listHeight = std::max(
      place.listHeight, std::min(room.filterBar + room.rowHeight, room.height - room.barHeight));
  return place;
}

}  // namespace zp
