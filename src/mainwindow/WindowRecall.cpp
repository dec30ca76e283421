#include "mainwindow/WindowRecall.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "controls/Twips.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "mainwindow/ProjectTree.h"

namespace zp {
namespace {

constexpr double kFirstStartShare = 0.75;  // of the screen's room, each way

// A place within room: no larger, and moved inside it.
QRect within(QRect place, const QRect& room) {
  place.setSize(place.size().boundedTo(room.size()));
  place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width() + 1));
  place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - place.height() + 1));
  return place;
}

}  // namespace

WindowRecall::WindowRecall(QWidget* window, SpliterVertical* treeDivider,
                           SpliterHorizontal* listDivider, ProjectTree* tree, TitleOfKey titleOf,
                           RoomNow roomNow)
    : window_(window),
      treeDivider_(treeDivider),
      listDivider_(listDivider),
      tree_(tree),
      titleOf_(std::move(titleOf)),
      roomNow_(std::move(roomNow)) {
  // A divider the user moves stays where it was put.
  QObject::connect(treeDivider_, &SpliterBar::SpliterMoved, window_, [this] { fitting_ = false; });
  QObject::connect(listDivider_, &SpliterBar::SpliterMoved, window_, [this] { fitting_ = false; });
}

const WindowMemory& WindowRecall::memory() {
  if (!memoryRead_) {
    memory_ = readWindowMemory(windowMemoryPath());
    memoryRead_ = true;
  }
  return memory_;
}

QScreen* WindowRecall::screenNamed(const std::string& name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (!name.empty() && screen->name().toStdString() == name) return screen;
  return QGuiApplication::primaryScreen();
}

void WindowRecall::restorePlacement(const std::function<void()>& layout) {
  if (placementRestored_) return;
  placementRestored_ = true;
  const WindowMemory& m = memory();
  QScreen* screen = screenNamed(m.screen);
  const QRect room = screen ? screen->availableGeometry() : window_->geometry();
  if (!m.normal.isEmpty()) {
    // On the screen it was on, else on the primary one; within its room
    // either way (a memory naming a window larger than the screen would
    // cost gigabytes of window memory).
    window_->setGeometry(within(m.normal, room));
  } else if (!m.geometry.isEmpty()) {
    window_->restoreGeometry(m.geometry);  // an earlier version's memory
    window_->setGeometry(within(window_->geometry(), room));
  } else {
    // The first start: three quarters of the screen, in its middle.
    const QSize size(static_cast<int>(room.width() * kFirstStartShare),
                     static_cast<int>(room.height() * kFirstStartShare));
    window_->setGeometry(
        QRect(QPoint(), size).translated(room.center() - QRect(QPoint(), size).center()));
  }
  const Qt::WindowState state = m.fullScreen  ? Qt::WindowFullScreen
                                : m.maximised ? Qt::WindowMaximized
                                              : Qt::WindowNoState;
  if (state != Qt::WindowNoState && window_->isVisible()) {
    window_->setWindowState(window_->windowState() | state);
  } else if (state != Qt::WindowNoState) {
    // A state set before the window is first shown never reaches some
    // window managers (openbox): it is set once the window is there.
    QTimer::singleShot(0, window_, [window = window_, state] {
      window->setWindowState(window->windowState() | state);
    });
  }
  layout();
  if (m.treeShare > 0 && m.listShare > 0) {
    shares_ = PaneShares{m.treeShare, m.listShare};
  } else if (m.treeWidth > 0 && m.listHeight > 0) {
    // An earlier version's dividers, in twips of the window put back.
    const PaneRoom r = roomNow_();
    if (r.width > 0 && r.height > 0)
      shares_ = PaneShares{twipsToPixels(m.treeWidth, window_->logicalDpiX()) / double(r.width),
                           twipsToPixels(m.listHeight, window_->logicalDpiY()) / double(r.height)};
  }
  fitting_ = true;
  fitDividers();
  layout();
}

bool WindowRecall::fitDividers() {
  if (!fitting_) return false;
  const PaneRoom room = roomNow_();
  if (room.width <= 0 || room.height <= 0) return false;
  const PanePlace place = fitPanes(room, shares_);
  const int left =
      static_cast<int>(std::lround(pixelsToTwips(place.treeWidth, window_->logicalDpiX())));
  const int top =
      static_cast<int>(std::lround(pixelsToTwips(place.listHeight, window_->logicalDpiY())));
  if (left == treeDivider_->SpliterLeft() && top == listDivider_->SpliterTop()) return false;
  treeDivider_->setSpliterLeft(left);
  listDivider_->setSpliterTop(top);
  return true;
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
  const bool normal = !window_->isMaximized() && !window_->isFullScreen();
  memory.normal = normal || window_->normalGeometry().isEmpty() ? window_->geometry()
                                                                : window_->normalGeometry();
  memory.maximised = window_->isMaximized();
  memory.fullScreen = window_->isFullScreen();
  if (const QScreen* screen = window_->screen()) memory.screen = screen->name().toStdString();
  if (const PaneRoom room = roomNow_(); room.width > 0 && room.height > 0) {
    memory.treeShare =
        twipsToPixels(treeDivider_->SpliterLeft(), window_->logicalDpiX()) / double(room.width);
    memory.listShare =
        twipsToPixels(listDivider_->SpliterTop(), window_->logicalDpiY()) / double(room.height);
  }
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
