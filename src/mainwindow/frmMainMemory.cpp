// The window remembers itself: place, size, maximised state, dividers, the
// folders left open and the item shown, from one run to the next.
#include <QTreeWidget>
#include <algorithm>

#include "controls/Twips.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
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
    if ((*it)->isExpanded()) memory.expanded.push_back(placeOf(*it));
  if (QTreeWidgetItem* shown = nodeByKey(strLastItem_)) memory.shown = placeOf(shown);
  // Written as the window closes, when nobody could read a failure any more;
  // the next start then has the last layout that was stored, or the defaults.
  static_cast<void>(writeWindowMemory(windowMemoryPath(), memory));
  memory_ = std::move(memory);
  memoryRead_ = true;
}

TreePlace frmMain::placeOf(const QTreeWidgetItem* node) const {
  TreePlace place;
  clsItem* item = project_ ? project_->objColItems.Search(nodeKey(node)) : nullptr;
  place.title = item ? item->strTitle : node->text(0).toStdString();
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) {
    place.positions.push_back(
        n->parent() ? n->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(n))
                    : trvProjects_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(n)));
  }
  std::reverse(place.positions.begin(), place.positions.end());
  return place;
}

QTreeWidgetItem* frmMain::nodeAt(const TreePlace& place) const {
  QTreeWidgetItem* node = nullptr;
  for (int position : place.positions) {
    node = node ? node->child(position) : trvProjects_->topLevelItem(position);
    if (!node) return nullptr;
  }
  // The project may have changed outside the program since: the title must match.
  clsItem* item = project_ && node ? project_->objColItems.Search(nodeKey(node)) : nullptr;
  return item && item->strTitle == place.title ? node : nullptr;
}

QTreeWidgetItem* frmMain::restoreTreeState() {
  if (treeStateRestored_) return nullptr;
  treeStateRestored_ = true;
  if (!memoryRead_) {
    memory_ = readWindowMemory(windowMemoryPath());
    memoryRead_ = true;
  }
  for (const TreePlace& place : memory_.expanded)
    if (QTreeWidgetItem* node = nodeAt(place)) node->setExpanded(true);
  QTreeWidgetItem* shown = memory_.shown ? nodeAt(*memory_.shown) : nullptr;
  for (QTreeWidgetItem* p = shown ? shown->parent() : nullptr; p; p = p->parent())
    p->setExpanded(true);
  return shown;
}

}  // namespace zp
