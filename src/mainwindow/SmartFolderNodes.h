#pragma once
// The smart folders at the top of the tree ("All unread", "Starred",
// "Today"): their nodes, which ones show, and their counts. "All unread"
// counts what the channels' nodes count; the others are counted from the
// side files on a worker, again whenever news change, and at midnight.
#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "project/SmartFolders.h"

class QAction;
class QMenu;
class QTimer;

namespace zp {

class ProjectTree;
class clsProject;

class SmartFolderNodes : public QObject {
  Q_OBJECT
 public:
  using Project = std::function<clsProject*()>;
  SmartFolderNodes(ProjectTree* tree, Project project, QObject* parent);

  // Whether the folder shows; its node comes or goes at once.
  void setShown(SmartFolder folder, bool shown);
  bool shown(SmartFolder folder) const { return shown_[index(folder)]; }
  // The nodes again, at the top of a tree just emptied.
  void addNodes();
  // The new news of all channels changed, or news were starred: the counts
  // follow.
  void recount(int unreadTotal);
  void recount() { recount(unread_); }
  // The folder's caption as its node shows it, count included.
  QString caption(SmartFolder folder) const;
  static QString title(SmartFolder folder);
  // A submenu of the tree's menu with a checkable entry per folder; its action.
  QAction* addMenuEntries(QMenu* menu);
  bool counting() const { return pending_; }

 signals:
  void captionChanged(const std::string& key, const QString& text);
  // The user showed or hid a folder from the tree's menu.
  void shownChanged(SmartFolder folder, bool shown);

 private:
  static int index(SmartFolder folder) { return static_cast<int>(folder); }
  void showCaption(SmartFolder folder);
  void countLater();
  void armMidnight();

  ProjectTree* tree_;
  Project project_;
  bool shown_[3] = {true, true, true};
  int counts_[3] = {0, 0, 0};
  int unread_ = 0;
  bool pending_ = false;  // a count runs on a worker
  bool again_ = false;    // news changed meanwhile: counted again after it
  QTimer* midnight_;
};

}  // namespace zp
