// Refreshing now: the selected channel or folder (F5), or every channel
// (Ctrl+F5, the toolbar button, the tree's menu), many transfers at once on a
// run of their own; never-fetched channels at start-up; Esc or the button
// again stops it. The 45-second walk pauses meanwhile.
#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include "base/ProcessMemory.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "language/colLanguage.h"
#include "mainwindow/RefreshAllRun.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {
namespace {

constexpr const char* kSection = "RefreshAll";

QString refreshText(int id, const char* builtIn, std::vector<std::string> values = {}) {
  return QString::fromStdString(objLanguage().searchItemValue(kSection, id, builtIn, values));
}

}  // namespace

void frmMain::buildRefreshControls() {
  actRefreshAll_ = new QAction(style()->standardIcon(QStyle::SP_BrowserReload),
                               "Actualizar todos los canales", this);
  actRefreshAll_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
  actRefreshAll_->setShortcutContext(Qt::WindowShortcut);
  connect(actRefreshAll_, &QAction::triggered, this, &frmMain::refreshAll);
  tlbMain_->addSeparator();
  tlbMain_->addAction(actRefreshAll_);
  addAction(actRefreshAll_);

  actRefreshNow_ = new QAction("Actualizar ahora", this);
  actRefreshNow_->setShortcut(QKeySequence(Qt::Key_F5));
  actRefreshNow_->setShortcutContext(Qt::WindowShortcut);
  connect(actRefreshNow_, &QAction::triggered, this, &frmMain::refreshSelected);
  addAction(actRefreshNow_);
  mnuProject_->addSeparator();
  mnuProject_->addAction(actRefreshNow_);
  mnuProject_->addAction(actRefreshAll_);

  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stop->setContext(Qt::WindowShortcut);
  connect(stop, &QShortcut::activated, this, [this] {
    if (refreshAll_) refreshAll_->cancel();
  });
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setContext(Qt::WindowShortcut);
  connect(quit, &QShortcut::activated, this, &frmMain::closeApplication);
}

void frmMain::loadRefreshTexts() {
  actRefreshAll_->setText(refreshText(2, "Actualizar todos los canales"));
  actRefreshAll_->setToolTip(actRefreshAll_->text());
  actRefreshNow_->setText(refreshText(1, "Actualizar ahora"));
}

void frmMain::refreshSelected() {
  if (!project_ || refreshAll_) return;
  std::string key = strLastItem_;
  if (QTreeWidgetItem* node = selectedNode(); node && intFocus_ == 0) key = nodeKey(node);
  clsItem* item = project_->objColItems.Search(key);
  if (!item) return;
  std::vector<ChannelParticulars> channels;
  if (item->intType == kChannel)
    channels.push_back(particularsOf(*item));
  else if (item->intType == kFolder)
    channels = channelsBelow(item->objColItems);
  startRefreshAll(std::move(channels), true);
}

void frmMain::refreshAll() {
  if (refreshAll_) {  // the button again stops it
    refreshAll_->cancel();
    return;
  }
  if (project_) startRefreshAll(channelsBelow(project_->objColItems), true);
}

void frmMain::fetchNeverFetchedChannels() {
  if (project_ && !refreshAll_) startRefreshAll(channelsBelow(project_->objColItems, true), false);
}

void frmMain::startRefreshAll(std::vector<ChannelParticulars> channels, bool announce) {
  if (channels.empty() || closing_) return;
  announceRefresh_ = announce;
  refreshAll_ = new RefreshAllRun(std::move(channels), this);
  if (refreshLimits_) refreshAll_->setLimits(*refreshLimits_);
  connect(refreshAll_, &RefreshAllRun::channelDone, this, &frmMain::onChannelRefreshed);
  connect(refreshAll_, &RefreshAllRun::progress, this, [this](int done, int total) {
    setStatusText(refreshText(4, "Actualizando %1 de %2…",
                              {std::to_string(done + (done < total)), std::to_string(total)}));
  });
  connect(refreshAll_, &RefreshAllRun::finished, this, &frmMain::onRefreshAllFinished);
  actRefreshAll_->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
  actRefreshAll_->setToolTip(refreshText(3, "Detener la actualización"));
  refreshAll_->start();
}

void frmMain::onChannelRefreshed(const RefreshOutcome& outcome) {
  if (!project_) return;
  clsItem* item = project_->objColItems.Search(outcome.key);
  if (!item || item->intType != kChannel) return;  // deleted meanwhile
  lastOutcome_[outcome.key] = outcome.status;
  // A channel added without a title takes its feed's, saved at once.
  if (item->strTitle.empty() && !outcome.feedTitle.empty()) takeFeedTitle(*item, outcome.feedTitle);
  QTreeWidgetItem* node = nodeByKey(outcome.key);
  if (node) setChannelNode(node, *item, outcome.newCount, true);
  if (outcome.count >= 0) afterChannelFetched(*item);
  // The header names the shown channel as its node does, count included.
  if (node && outcome.key == strLastItem_) lblHeader_->setCaption(node->text(0));
  // Its cache file changed on a worker: the rows shown for it are read again,
  // and its page when the pane shows the page rather than a news item.
  if (outcome.key == strLastItem_ && !closing_) reloadShownChannel(lsmRSS_->SelectedIndex() < 0);
}

void frmMain::onRefreshAllFinished() {
  RefreshAllRun* run = refreshAll_;
  refreshAll_ = nullptr;
  run->deleteLater();
  returnFreedMemory();  // what the workers read and wrote
  if (closing_) return;
  actRefreshAll_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  actRefreshAll_->setToolTip(refreshText(2, "Actualizar todos los canales"));
  // A folder shown meanwhile shows its channels' news as they are now.
  if (clsItem* shown = project_ ? project_->objColItems.Search(strLastItem_) : nullptr;
      shown && shown->intType == kFolder) {
    showPage(strLastItem_, lblHeader_->Caption());
  }
  if (run->cancelled()) {
    setStatusText(refreshText(7, "Actualización detenida"));
  } else {
    setStatusText({});
  }
  if (announceRefresh_ && run->withNews() == 1) {
    showAlert(objLanguageText(21, "Se han obtenido nuevas noticias de '%1'", run->firstWithNews()));
  } else if (announceRefresh_ && run->withNews() > 1) {
    showAlert(refreshText(5, "Se han obtenido noticias de %1 canales",
                          {std::to_string(run->withNews())}));
  }
}

}  // namespace zp
