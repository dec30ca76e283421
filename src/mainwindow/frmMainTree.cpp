// The project tree pane: building it, counts of new news, focus state, events.
#include <QFutureWatcher>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QtConcurrent>
#include <functional>

#include "base/FileHelpers.h"
#include "controls/PlainToolTip.h"
#include "feed/NewsListView.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SavedSearchNodes.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowRecall.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {
namespace {

const QColor kRed(255, 0, 0);   // 0x0000FF
const QColor kBlue(0, 0, 255);  // 0xFF0000

}  // namespace

void frmMain::loadTree() {
  trvProjects_->removeAllNodes();
  channelNodes_->forgetAll();
  siteIcons_->forgetAll();  // keys are new with every load
  trvProjects_->setIndentation(16);
  trvProjects_->setRootIsDecorated(true);
  trvProjects_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (project_) {
    smartNodes_->addNodes();
    savedSearches_->addNodes();
    addItemNodes(nullptr, project_->objColItems);
    smartNodes_->recount(channelNodes_->total());
  }
  // The item shown when the window was last closed, else the project's first.
  QTreeWidgetItem* first = recall().restoreTree();
  if (first) {
    const QSignalBlocker blocker(trvProjects_);  // shown right here
    trvProjects_->setCurrentItem(first);
  } else {
    for (int i = 0; i < trvProjects_->topLevelItemCount() && !first; ++i)
      if (!ProjectTree::isFixed(trvProjects_->topLevelItem(i)))
        first = trvProjects_->topLevelItem(i);
    // Current, as the first node would be, but not selected: new items go
    // to the top level until the user chooses a folder.
    const QSignalBlocker blocker(trvProjects_);
    if (first) trvProjects_->setCurrentWithoutSelecting(first);
  }
  if (first) showItem(ProjectTree::keyOf(first), first->text(0));
  if (project_) siteIcons_->lookFor(channelsBelow(project_->objColItems));
}

QTreeWidgetItem* frmMain::addNode(QTreeWidgetItem* parent, const std::string& key,
                                  const QString& text, int picture) {
  QTreeWidgetItem* node =
      trvProjects_->addNode(parent, key, text, picture, picture == picture::kFolder);
  node->setIcon(0, this->picture(picture));
  return node;
}

void frmMain::addItemNodes(QTreeWidgetItem* parent, const colItems& items) {
  std::vector<ChannelParticulars> uncounted;
  for (const clsItem& item : items)
    if (!item.strKey.empty()) addItemNode(parent, item, uncounted);
  channelNodes_->countInBackground(std::move(uncounted));
}

void frmMain::addItemNode(QTreeWidgetItem* parent, const clsItem& item,
                          std::vector<ChannelParticulars>& uncounted) {
  const QString title =
      QString::fromStdString(item.intType == kChannel ? item.shownTitle() : item.strTitle);
  switch (item.intType) {
    case kFolder: {
      QTreeWidgetItem* node = addNode(parent, item.strKey, title, picture::kFolder);
      node->setForeground(0, kRed);
      for (const clsItem& child : item.objColItems)
        if (!child.strKey.empty()) addItemNode(node, child, uncounted);
      break;
    }
    case kChannel: {
      QTreeWidgetItem* node = addNode(parent, item.strKey, title, picture::kChannel);
      // The side file says how it went last and, while it describes the
      // cache file, how many news are new; otherwise they are counted off
      // this thread. A channel never fetched shows no count.
      std::optional<ChannelState> state = item.readState();
      if (state && !state->last) channelNodes_->setOutcome(item.strKey, state->last);
      int n = -1;
      if (state && state->describes(item.localPath()))
        n = state->newCount;
      else if (fileExists(item.localPath()))
        uncounted.push_back(particularsOf(item));
      channelNodes_->show(node, item, std::max(n, 0), false);
      break;
    }
    case kWebPage:
      addNode(parent, item.strKey, title, picture::kWebPage)->setForeground(0, kBlue);
      break;
  }
}

void frmMain::setFocusState(int state) {
  intFocus_ = state;
  bool tree = state == 0;
  // A smart folder is neither edited nor deleted.
  const bool editable = tree && !ProjectTree::isFixed(trvProjects_->selectedNode());
  buttons_[1]->setEnabled(tree);
  newButton_->setEnabled(tree);
  buttons_[2]->setEnabled(editable);
  mnuProjectNewAction_->setVisible(tree);
  mnuProjectUpdate_->setVisible(tree);
  if (mnuRename_) mnuRename_->setVisible(editable);
  updateReadingMenus();
  organiser_->updateMenus();
  if (menus_) menus_->updateEnabled();
}

void frmMain::onTreeRightButton(const QPoint& pos) {
  if (!trvProjects_->itemAt(pos)) {
    trvProjects_->clearSelection();
    trvProjects_->setCurrentItem(nullptr);
  }
  // A saved search's menu acts on the search pointed at: it becomes the
  // selected node first, so that its Delete never reaches a channel.
  if (QTreeWidgetItem* pointed = trvProjects_->itemAt(pos);
      pointed && savedSearches_->searchOf(ProjectTree::keyOf(pointed)))
    trvProjects_->setCurrentItem(pointed);
  if (QTreeWidgetItem* node = trvProjects_->selectedNode();
      node && savedSearches_->searchOf(ProjectTree::keyOf(node))) {
    if (menusPopUp_) mnuSavedSearch_->popup(trvProjects_->viewport()->mapToGlobal(pos));
    return;
  }
  // A smart folder is neither edited nor deleted: it can be hidden.
  const bool selected = trvProjects_->selectedNode() != nullptr &&
                        !ProjectTree::isFixed(trvProjects_->selectedNode());
  mnuProjectUpdate_->setVisible(selected);
  mnuRename_->setVisible(selected);
  mnuProjectDrop_->setVisible(selected);
  mnuProjectNewAction_->setVisible(true);
  if (menusPopUp_) mnuProject_->popup(trvProjects_->viewport()->mapToGlobal(pos));
}

}  // namespace zp
