#include "mainwindow/WindowRecall.h"

#include <QScreen>
#include <QTreeWidget>
#include <algorithm>

#include "controls/Twips.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "mainwindow/ProjectTree.h"

namespace zp {
namespace {

constexpr int kLeastPane = 600;  // twips a divider leaves on either side

int within(int value, double room) {
  return std::clamp(value, kLeastPane, std::max(kLeastPane, static_cast<int>(room) - kLeastPane));
}

}  // namespace

WindowRecall::WindowRecall(QWidget* window, SpliterVertical* treeDivider,
                           SpliterHorizontal* listDivider, ProjectTree* tree, TitleOfKey titleOf)
    : window_(window),
      treeDivider_(treeDivider),
      listDivider_(listDivider),
      tree_(tree),
      titleOf_(std::move(titleOf)) {}

const WindowMemory& WindowRecall::memory() {
  if (!memoryRead_) {
    memory_ = readWindowMemory(windowMemoryPath());
    memoryRead_ = true;
  }
  return memory_;
}

void WindowRecall::restorePlacement(const std::function<void()>& layout) {
  if (placementRestored_) return;
  placementRestored_ = true;
  const WindowMemory& m = memory();
  if (!m.geometry.isEmpty()) {
    window_->restoreGeometry(m.geometry);
    // A memory naming a window larger than the screen (a screen since
    // changed, or a file edited) would cost gigabytes of window memory:
    // the window is kept within the screen.
    if (const QScreen* screen = window_->screen()) {
      const QRect room = screen->availableGeometry();
      if (window_->width() > room.width() || window_->height() > room.height()) {
        window_->resize(window_->size().boundedTo(room.size()));
        window_->move(room.topLeft());
      }
    }
  }
  layout();
  if (m.treeWidth > 0)
    treeDivider_->setSpliterLeft(
        within(m.treeWidth, pixelsToTwips(treeDivider_->width(), window_->logicalDpiX())));
  if (m.listHeight > 0)
    listDivider_->setSpliterTop(
        within(m.listHeight, pixelsToTwips(listDivider_->height(), window_->logicalDpiY())));
  layout();
}

QTreeWidgetItem* WindowRecall::restoreTree() {
  if (treeRestored_) return nullptr;
  treeRestored_ = true;
  const WindowMemory& m = memory();
  for (const TreePlace& place : m.expanded)
    if (QTreeWidgetItem* node = tree_->nodeAt(place, titleOf_)) node->setExpanded(true);
  QTreeWidgetItem* shown = m.shown ? tree_->nodeAt(*m.shown, titleOf_) : nullptr;
  for (QTreeWidgetItem* p = shown ? shown->parent() : nullptr; p; p = p->parent())
    p->setExpanded(true);
  return shown;
}

void WindowRecall::save(const std::string& shownKey) {
  WindowMemory memory;
  memory.geometry = window_->saveGeometry();
  memory.treeWidth = treeDivider_->SpliterLeft();
  memory.listHeight = listDivider_->SpliterTop();
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->isExpanded())
      memory.expanded.push_back(tree_->placeOf(*it, titleOf_(ProjectTree::keyOf(*it))));
  if (QTreeWidgetItem* shown = tree_->nodeByKey(shownKey))
    memory.shown = tree_->placeOf(shown, titleOf_(shownKey));
  // Written as the window closes, when nobody could read a failure any more;
  // the next start then has the last layout that was stored, or the defaults.
  static_cast<void>(writeWindowMemory(windowMemoryPath(), memory));
  memory_ = std::move(memory);
  memoryRead_ = true;
}

}  // namespace zp
