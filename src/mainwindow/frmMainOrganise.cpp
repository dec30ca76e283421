// The window's side of organising (Organiser): the project it works on, the
// nodes of what was imported, and the listing of a folder that lost or gained
// an item.
#include <QToolButton>
#include <QTreeWidget>

#include "mainwindow/ChannelNodes.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {

void frmMain::buildOrganiseControls() {
  organiser_ = new Organiser(*this, trvProjects_, brwRSS_, mnuProject_, newButton_->menu(), this);
}

clsProject* frmMain::organisedProject() { return closing_ ? nullptr : project_.get(); }

void frmMain::imported(const OpmlImportReport& report) {
  addImportedNodes(report);
  fetchNeverFetchedChannels();  // the new subscriptions fill themselves
}

void frmMain::itemMoved(const std::string& fromFolder, const std::string& toFolder) {
  // A folder listing that lost or gained the item is listed again.
  if (reading_->shownKey() == fromFolder || reading_->shownKey() == toFolder)
    reading_->refreshShownItem();
}

void frmMain::addImportedNodes(const OpmlImportReport& report) {
  // Each run of new subtrees under one folder is built apart from the tree
  // and goes in at once: the view hears of one insertion, not thousands.
  std::set<std::string> folders;
  std::vector<ChannelParticulars> uncounted;  // an address the tree already has shares its file
  for (size_t i = 0; i < report.newRoots.size();) {
    const std::string& folderKey = report.newRoots[i].first;
    clsItem* folder = folderKey.empty() ? nullptr : project_->objColItems.Search(folderKey);
    const colItems& list = folder ? folder->objColItems : project_->objColItems;
    QTreeWidgetItem holder;
    for (; i < report.newRoots.size() && report.newRoots[i].first == folderKey; ++i)
      if (clsItem* item = list.Item(report.newRoots[i].second))
        addItemNode(&holder, *item, uncounted);
    const QList<QTreeWidgetItem*> nodes = holder.takeChildren();
    if (QTreeWidgetItem* parent = folder ? trvProjects_->nodeByKey(folderKey) : nullptr)
      parent->addChildren(nodes);
    else
      trvProjects_->addTopLevelItems(nodes);
    folders.insert(folderKey);
  }
  channelNodes_->countInBackground(std::move(uncounted));
  if (folders.count(reading_->shownKey()))
    reading_->refreshShownItem();  // the folder's listing has grown
}

}  // namespace zp
