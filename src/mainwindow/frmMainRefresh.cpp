// The background refresh: one channel per tick, in tree order, handed to
// the refresh engine.
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "mainwindow/ProjectTree.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/frmMain.h"
#include "project/ChannelRefresh.h"
#include "project/clsItem.h"

namespace zp {

clsItem* frmMain::nextWalkedChannel() {
  // The tree as it is now: moves and deletions since the last tick count.
  std::vector<std::string> order;
  for (QTreeWidgetItemIterator it(trvProjects_); *it; ++it)
    if (!ProjectTree::isFixed(*it)) order.push_back(ProjectTree::keyOf(*it));
  const int n = static_cast<int>(order.size());
  if (auto at = std::find(order.begin(), order.end(), walkedKey_); at != order.end())
    refreshPosition_ = static_cast<int>(at - order.begin()) + 1;
  refreshPosition_ = (refreshPosition_ > n || refreshPosition_ < 1) ? 1 : refreshPosition_ + 1;
  walkedKey_.clear();
  for (; refreshPosition_ <= n; ++refreshPosition_) {
    clsItem* item = project_->objColItems.Search(order[refreshPosition_ - 1]);
    if (item && item->intType == kChannel) {
      walkedKey_ = item->strKey;
      return item;
    }
  }
  return nullptr;
}

void frmMain::refreshNextChannel() {
  // The walk pauses while many channels are refreshed at once, and leaves
  // the cache files being marked read on a worker alone.
  if (!project_ || closing_ || refresh_->running() || bulkMarks_ > 0) return;
  if (clsItem* channel = nextWalkedChannel()) refresh_->refreshWalked(particularsOf(*channel));
}

}  // namespace zp
