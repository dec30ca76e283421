// The window remembers itself: place, size, maximised state, dividers, the
// folders left open and the item shown, from one run to the next.
#include <QTreeWidget>
#include <algorithm>

#include "controls/Twips.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {
namespace {

constexpr int kLeastPane = 600;  // twips a divider leaves on either side

int within(int value, double room) {
  return std::clamp(value, kLeastPane, std::max(kLeastPane, static_cast<int>(room) - kLeastPane));
}

}  // namespace

void frmMain::restoreWindowPlacement() {
  if (placementRestored_) return;
  placementRestored_ = true;
  if (!memoryRead_) {
    memory_ = readWindowMemory(windowMemoryPath());
    memoryRead_ = true;
  }
  if (!memory_.geometry.isEmpty()) restoreGeometry(memory_.geometry);
  layoutWindow();
  if (memory_.treeWidth > 0)
    splVertical_->setSpliterLeft(
        within(memory_.treeWidth, pixelsToTwips(splVertical_->width(), logicalDpiX())));
  if (memory_.listHeight > 0)
    splHorizontal_->setSpliterTop(
        within(memory_.listHeight, pixelsToTwips(splHorizontal_->height(), logicalDpiY())));
  layoutWindow();
}

void frmMain::saveWindowMemory() {
  WindowMemory memory;
  memory.geometry = saveGeometry();
  memory.treeWidth = splVertical_->SpliterLeft();
  memory.listHeight = splHorizontal_->SpliterTop();
  for (QTreeWidgetItemIterator it(trvProjects_); *it; ++it)
    if ((*it)->isExpanded())
      memory.expanded.push_back(trvProjects_->placeOf(*it, titleOfKey(ProjectTree::keyOf(*it))));
  if (QTreeWidgetItem* shown = trvProjects_->nodeByKey(strLastItem_))
    memory.shown = trvProjects_->placeOf(shown, titleOfKey(strLastItem_));
  // Written as the window closes, when nobody could read a failure any more;
  // the next start then has the last layout that was stored, or the defaults.
  static_cast<void>(writeWindowMemory(windowMemoryPath(), memory));
  memory_ = std::move(memory);
  memoryRead_ = true;
}

std::string frmMain::titleOfKey(const std::string& key) const {
  const clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
  return item ? item->strTitle : std::string();
}

QTreeWidgetItem* frmMain::restoreTreeState() {
  if (treeStateRestored_) return nullptr;
  treeStateRestored_ = true;
  if (!memoryRead_) {
    memory_ = readWindowMemory(windowMemoryPath());
    memoryRead_ = true;
  }
  // The project may have changed outside the program since: a place counts
  // only while its item's title is the same.
  auto titleOf = [this](const std::string& key) { return titleOfKey(key); };
  for (const TreePlace& place : memory_.expanded)
    if (QTreeWidgetItem* node = trvProjects_->nodeAt(place, titleOf)) node->setExpanded(true);
  QTreeWidgetItem* shown = memory_.shown ? trvProjects_->nodeAt(*memory_.shown, titleOf) : nullptr;
  for (QTreeWidgetItem* p = shown ? shown->parent() : nullptr; p; p = p->parent())
    p->setExpanded(true);
  return shown;
}

}  // namespace zp
