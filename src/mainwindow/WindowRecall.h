#pragma once
// The window's memory put back and taken (WindowMemory): its place, size and
// maximised state, the dividers, the folders left open and the item shown.
// The file is read once, by whichever comes first; each is put back once.
#include <functional>
#include <string>

#include "mainwindow/WindowMemory.h"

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

  WindowRecall(QWidget* window, SpliterVertical* treeDivider, SpliterHorizontal* listDivider,
               ProjectTree* tree, TitleOfKey titleOf);

  // Place, size, maximised state and dividers as the last run left them;
  // layout lays the window out for the size put back.
  void restorePlacement(const std::function<void()>& layout);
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
  WindowMemory memory_;
  bool memoryRead_ = false;
  bool placementRestored_ = false;
  bool treeRestored_ = false;
};

}  // namespace zp
