// Refreshing now: the selected channel or folder (F5), or every channel
// (Ctrl+F5, the toolbar button, the tree's menu); never-fetched channels at
// start-up; Esc or the button again stops it. All of them go to the refresh
// engine (WindowRefresh); the window takes the outcomes as they come.
#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QtConcurrent>

#include "base/FileHelpers.h"
#include "base/ProcessMemory.h"
#include "base/TextEncoding.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "language/colLanguage.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/SmartFolders.h"
#include "project/clsItem.h"

namespace zp {
namespace {

constexpr const char* kSection = "RefreshAll";

QString refreshText(int id, const char* builtIn, std::vector<std::string> values = {}) {
  return QString::fromStdString(objLanguage().searchItemValue(kSection, id, builtIn, values));
}

}  // namespace

void frmMain::buildRefreshControls() {
  refresh_ = new WindowRefresh(this);
  connect(refresh_, &WindowRefresh::channelRefreshed, this, &frmMain::onChannelRefreshed);
  connect(refresh_, &WindowRefresh::statusChanged, this, &frmMain::setStatusText);
  connect(refresh_, &WindowRefresh::runningChanged, this, &frmMain::onRefreshRunning);
  connect(refresh_, &WindowRefresh::filesWrittenAfterDrop, this,
          [this](const std::string& address) {
            if (project_ && !closing_) project_->removeUnusedChannelFiles(address);
          });
  actRefreshAll_ = new QAction(style()->standardIcon(QStyle::SP_BrowserReload),
                               "Actualizar todos los canales", this);
  connect(actRefreshAll_, &QAction::triggered, this, &frmMain::refreshAll);
  tlbMain_->addSeparator();
  tlbMain_->addAction(actRefreshAll_);

  actRefreshNow_ = new QAction("Actualizar ahora", this);
  connect(actRefreshNow_, &QAction::triggered, this, &frmMain::refreshSelected);
  mnuProject_->addSeparator();
  mnuProject_->addAction(actRefreshNow_);
  mnuProject_->addAction(actRefreshAll_);

  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stop->setContext(Qt::WindowShortcut);
  connect(stop, &QShortcut::activated, refresh_, &WindowRefresh::stopRun);
}

void frmMain::loadRefreshTexts() {
  actRefreshAll_->setText(refreshText(2, "Actualizar todos los canales"));
  actRefreshAll_->setToolTip(actRefreshAll_->text());
  actRefreshNow_->setText(refreshText(1, "Actualizar ahora"));
}

void frmMain::setRefreshLimits(const TransferLimits& limits) {
  refresh_->setLimits(limits);
  siteIcons_->setLimits(limits);
}

void frmMain::refreshSelected() {
  if (!project_) return;
  std::string key = reading_->shownKey();
  if (QTreeWidgetItem* node = trvProjects_->selectedNode(); node && intFocus_ == 0)
    key = ProjectTree::keyOf(node);
  clsItem* item = project_->objColItems.Search(key);
  if (!item) return;
  std::vector<ChannelParticulars> channels;
  if (item->intType == kChannel)
    channels.push_back(particularsOf(*item));
  else if (item->intType == kFolder)
    channels = channelsBelow(item->objColItems);
  refresh_->refreshMany(channels, true);
}

void frmMain::refreshAll() {
  if (refresh_->running()) {  // the button again stops it
    refresh_->stopRun();
    return;
  }
  refreshEveryChannel();
}

void frmMain::refreshEveryChannel() {
  if (project_) refresh_->refreshMany(channelsBelow(project_->objColItems), true);
}

void frmMain::fetchNeverFetchedChannels() {
  if (project_ && !closing_)
    refresh_->refreshMany(channelsBelow(project_->objColItems, true), false);
}

void frmMain::onChannelRefreshed(const RefreshOutcome& outcome) {
  if (!project_ || closing_) return;
  // A channel added since the last tick is known from now on.
  if (!schedule_->schedule().knows(outcome.key)) schedule_->sync(project_->objColItems);
  schedule_->refreshed(outcome);  // before its node shows it
  if (outcome.key == reading_->shownKey()) showSchedule();
  clsItem* item = project_->objColItems.Search(outcome.key);
  if (!item || item->intType != kChannel) return;  // deleted meanwhile
  channelNodes_->setOutcome(outcome.key, outcome.status);
  // A channel added without a title takes its feed's, saved at once.
  if (item->strTitle.empty() && !outcome.feedTitle.empty()) takeFeedTitle(*item, outcome.feedTitle);
  QTreeWidgetItem* node = trvProjects_->nodeByKey(outcome.key);
  if (node) channelNodes_->show(node, *item, outcome.newCount, true);
  if (outcome.count >= 0 && outcome.status) siteIcons_->afterFetched(particularsOf(*item));
  // News removed by retention leave rows of other channels' lists stale too.
  if (outcome.changed || outcome.firstFetch || outcome.removed > 0) {
    smartNodes_->recount();
    // A list of many channels' news is read again once, when a run of
    // refreshes has ended (onRefreshRunning), or now for a single one.
    if (!refresh_->running() && listsChannel(reading_->shownKey(), outcome.key))
      reading_->reloadManyChannels();
  }
  if (outcome.key != reading_->shownKey()) return;
  // The header names the shown channel as its node does, count included.
  if (node) lblHeader_->setCaption(node->text(0));
  if (outcome.status && outcome.firstFetch) {
    // The user was waiting for it: its news and its page.
    reading_->showChannelWhenRead(outcome.key, lblHeader_->Caption());
  } else if (!outcome.status && !fileExists(item->localPath())) {
    lsmRSS_->Clear();  // nothing to list: the page says why
    showPage(outcome.key, lblHeader_->Caption());
    setStatusText(QString::fromStdString(describeFailure(outcome.status)));
  } else {
    // Its cache file changed on a worker: the rows shown for it are read
    // again, and its page when the pane shows the page rather than a news.
    reading_->reloadShownChannel(lsmRSS_->SelectedIndex() < 0);
  }
}

void frmMain::takeFeedTitle(clsItem& channel, std::string feedTitle) {
  if (feedTitle.empty()) {
    if (const clsRSSChannel* first = channel.objRSS.objColChannels.Item(1))
      feedTitle = std::string(trimBlanks(first->strTitle));
  }
  channel.strTitle = feedTitle.empty() ? channel.shownTitle() : feedTitle;
  saveProject();
}

void frmMain::onRefreshRunning(bool running) {
  actRefreshAll_->setIcon(
      style()->standardIcon(running ? QStyle::SP_BrowserStop : QStyle::SP_BrowserReload));
  actRefreshAll_->setToolTip(running ? refreshText(3, "Detener la actualización")
                                     : refreshText(2, "Actualizar todos los canales"));
  if (running || closing_) return;
  (void)QtConcurrent::run(
      workerPool(),
      returnFreedMemory);  // what the workers read and wrote; a walk of the heap
  // A folder shown meanwhile shows its channels' news as they are now.
  if (clsItem* shown = project_ ? project_->objColItems.Search(reading_->shownKey()) : nullptr;
      shown && shown->intType == kFolder) {
    if (lsmRSS_->SelectedIndex() < 0) showPage(reading_->shownKey(), lblHeader_->Caption());
  }
  reading_->reloadManyChannels();
}

bool frmMain::listsChannel(const std::string& listKey, const std::string& channelKey) const {
  if (smartFolderOf(listKey)) return true;
  if (!project_ || listKey == channelKey) return false;
  for (const clsItem* channel : project_->channelsAt(listKey))
    if (channel->strKey == channelKey) return true;
  return false;
}

}  // namespace zp
