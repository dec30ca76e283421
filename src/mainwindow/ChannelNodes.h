#pragma once
// How the tree shows channels: the count of new news in bold and blue, the
// last outcome of loading or refreshing (a warning sign over the picture and
// its reason as the tooltip), the site's icon. Counts come from the document
// in memory while it is what the cache file holds, else from the side file,
// else from the cache file read on a worker; nothing here reads a cache file
// on the window's thread.
#include <QIcon>
#include <QObject>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Status.h"
#include "project/ChannelRefresh.h"

class QPixmap;
class QTreeWidgetItem;

namespace zp {

class ProjectTree;
class SiteIcons;
class clsItem;
class clsProject;

class ChannelNodes : public QObject {
  Q_OBJECT
 public:
  // The standard picture by index (picture::kFolder ...), and its side in
  // pixels, as the window's icon set has them.
  using Pictures = std::function<QIcon(int index)>;
  using PictureSize = std::function<int()>;
  // The project open now; nullptr when none is.
  using Project = std::function<clsProject*()>;

  ChannelNodes(ProjectTree* tree, SiteIcons* icons, Pictures pictures, PictureSize size,
               Project project, QObject* parent);

  // The channel's node with newNews new news (afterRefresh: a node without
  // any loses the colour of a new node).
  void show(QTreeWidgetItem* node, const clsItem& item, int newNews, bool afterRefresh);
  // The picture again, after the site's icon came.
  void updatePicture(QTreeWidgetItem* node);

  // What the channel's tooltip says of its refresh schedule, under its last
  // failure if any.
  void setScheduleText(std::function<QString(const std::string& key)> text) {
    scheduleText_ = std::move(text);
  }

  // The last outcome of loading or refreshing a channel, as its node shows it.
  Status outcome(const std::string& key) const;
  void setOutcome(const std::string& key, const Status& outcome);
  // The keys are made anew with every load of the project.
  void forgetAll() {
    outcomes_.clear();
    newNews_.clear();
  }

  // The channel's new news, or -1 when they are being counted on a worker
  // (the node follows then).
  int count(clsItem& item);
  // Counts the channels from their cache files on a worker thread; their
  // nodes follow when it is done.
  void countInBackground(std::vector<ChannelParticulars> channels);
  // Every channel node's count again.
  void recount();
  // The counts of the channels whose documents are held here: a news marked
  // read changes only those, and the others' side files need not be read.
  void recountHeld();
  // Whether counts are still being read from cache files off this thread.
  bool counting() const { return countsPending_ > 0; }
  // The new news of every channel shown, each address once.
  int total() const { return total_; }
  // The folders' counts and the total again, from the channels' nodes; after
  // the tree was remade or a folder renamed.
  void recountFolders();

 signals:
  // A channel's node now reads text (its title and count): a header that
  // names the channel follows it.
  void captionChanged(const std::string& key, const QString& text);
  // The new news of all channels changed.
  void totalChanged(int total);

 private:
  // The site's icon when there is one, else the standard picture; with the
  // failure mark, or the new-news mark over a site's icon.
  QIcon pictureOf(const std::string& key, int index) const;
  static void paintFailedMark(QPixmap& pixmap);
  static void paintNewsMark(QPixmap& pixmap);
  // The folders follow their channels once the current handler has returned:
  // a refresh of many channels sums them once.
  void folderCountsLater();
  int sumBelow(QTreeWidgetItem* node, clsProject& project, std::set<std::string>& counted);

  std::map<std::string, int> newNews_;  // by channel key, as its node shows it
  int total_ = 0;
  bool foldersDue_ = false;
  ProjectTree* tree_;
  SiteIcons* icons_;
  Pictures pictures_;
  PictureSize size_;
  Project project_;
  std::unordered_map<std::string, Status> outcomes_;  // by channel key
  std::set<std::string> counting_;                    // channel keys counted off this thread
  int countsPending_ = 0;
  std::function<QString(const std::string& key)> scheduleText_;
};

}  // namespace zp
