#pragma once
// The window's memory put back and taken (WindowMemory): its place, size,
// screen and maximised or full-screen state, the dividers, the folders left
// open and the item shown. The file is read once, by whichever comes first;
// each is put back once. The dividers keep their shares of the window, as
// far as the panes stay readable (PaneFit), through every resize until the
// user moves one; a first start takes three quarters of the screen.
#include <functional>
#include <optional>
#include <string>

#include "mainwindow/PaneFit.h"
#include "mainwindow/WindowMemory.h"

class QScreen;
class QTreeWidgetItem;
class QWidget;

namespace zp {

class ProjectTree;
class SpliterHorizontal;
class SpliterVertical;

class WindowRecall {
 public:
  // The title of the item under a key, "" when there is none: a remembered
  // place counts only while its item's title is the same.
  using TitleOfKey = std::function<std::string(const std::string& key)>;

  // The room the dividers share, as the window is laid out now.
  using RoomNow = std::function<PaneRoom()>;

  WindowRecall(QWidget* window, SpliterVertical* treeDivider, SpliterHorizontal* listDivider,
               ProjectTree* tree, TitleOfKey titleOf, RoomNow roomNow);

  // Place, size, maximised state and dividers as the last run left them;
  // layout lays the window out for the size put back.
  void restorePlacement(const std::function<void()>& layout);
  // After a resize: the dividers at their shares again, unless the user
  // has moved one since. True when they moved (the layout runs again).
  bool fitDividers();
  // The screen of a name, else the primary screen.
  static QScreen* screenNamed(const std::string& name);
  // Expands the remembered folders and gives the node to show first, or null.
  QTreeWidgetItem* restoreTree();
  // Writes the place, the dividers, the expanded folders and the item shown.
  void save(const std::string& shownKey);

 private:
  const WindowMemory& memory();

  QWidget* window_;
  SpliterVertical* treeDivider_;
  SpliterHorizontal* listDivider_;
  ProjectTree* tree_;
  TitleOfKey titleOf_;
  RoomNow roomNow_;
  std::optional<PaneShares> shares_;  // the remembered ones
  bool fitting_ = false;              // until the user moves a divider
  WindowMemory memory_;
  bool memoryRead_ = false;
  bool placementRestored_ = false;
  bool treeRestored_ = false;
};

}  // namespace zp
