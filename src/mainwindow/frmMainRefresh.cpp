// The background refresh: one channel per tick, in tree order.
#include <QTreeWidget>

#include "base/ProcessMemory.h"
#include "controls/newslist/ListMultiple.h"
#include "feed/NewsListView.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {

void frmMain::refreshNextChannel() {
  if (refreshAll_) return;  // the walk pauses while everything is refreshed
  enableRefresh(false);
  // Cache files being marked read on a worker thread are left alone.
  if (project_ && bulkMarks_ == 0) {
    const int n = static_cast<int>(nodeOrder_.size());
    refreshPosition_ = (refreshPosition_ > n || refreshPosition_ < 1) ? 1 : refreshPosition_ + 1;
    clsItem* channel = nullptr;
    for (; refreshPosition_ <= static_cast<int>(nodeOrder_.size()); ++refreshPosition_) {
      clsItem* item = project_->objColItems.Search(nodeKey(nodeOrder_[refreshPosition_ - 1]));
      if (item && item->intType == kChannel) {
        channel = item;
        break;
      }
    }
    if (channel && channel->strTitle.empty()) {
      // Its title comes with its first fetch, read off this thread.
      startRefreshAll({specOf(*channel)}, false);
    } else if (channel) {
      QString title = QString::fromStdString(channel->strTitle);
      showStatus(objLanguageText(20, "Obteniendo los últimos datos de '%1'", channel->strTitle));
      bool changed = channel->Merge();
      returnFreedMemory();  // the fresh and the stored document are gone
      if (changed)
        showAlert(
            objLanguageText(21, "Se han obtenido nuevas noticias de '%1'", channel->strTitle));
      // The merge emptied the channel's document: the rows shown for it would
      // lead nowhere, so its list is filled again, keeping the selected row.
      if (channel->strKey == strLastItem_) reloadShownChannel();
      lastOutcome_[channel->strKey] = channel->LastFetchStatus();
      if (QTreeWidgetItem* node = nodeByKey(channel->strKey))
        setChannelNode(node, *channel, std::max(countChannel(*channel), 0), true);
      afterChannelFetched(*channel);
      if (channel->LastFetchStatus().failure() == Failure::writeFailed) {
        // The news could not be kept: say so rather than going back to idle.
        showStatus(QString::fromStdString(describeFailure(channel->LastFetchStatus())));
        enableRefresh(true);
        return;
      }
    }
    showStatus("");
  }
  enableRefresh(true);
}

void frmMain::reloadShownChannel() {
  int selected = lsmRSS_->SelectedIndex();
  std::string selectedKey;
  if (auto row = lsmRSS_->Item(selected); row && selected >= 0) selectedKey = row->Key();
  project_->loadList(strLastItem_, *lsmRSS_, picture::kFolder, picture::kChannel, picture::kNewNews,
                     picture::kReadNews, picture::kWebPage);
  afterListFilled(strLastItem_);
  int again = selectedKey.empty() ? -1 : lsmRSS_->model().indexOfKey(selectedKey);
  lsmRSS_->setSelectedIndex(again);
  updateNavigation();
}

}  // namespace zp
