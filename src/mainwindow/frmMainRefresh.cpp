// The background refresh: one channel per tick, in tree order, handed to
// the refresh engine; and the shown channel read again after its refresh.
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtConcurrent>
#include <algorithm>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/ProcessMemory.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "feed/NewsListView.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/ShownChannelRead.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/frmMain.h"
#include "project/ChannelRefresh.h"
#include "project/FailureText.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"

namespace zp {

clsItem* frmMain::nextWalkedChannel() {
  // The tree as it is now: moves and deletions since the last tick count.
  std::vector<std::string> order;
  for (QTreeWidgetItemIterator it(trvProjects_); *it; ++it)
    order.push_back(ProjectTree::keyOf(*it));
  const int n = static_cast<int>(order.size());
  if (auto at = std::find(order.begin(), order.end(), walkedKey_); at != order.end())
    refreshPosition_ = static_cast<int>(at - order.begin()) + 1;
  refreshPosition_ = (refreshPosition_ > n || refreshPosition_ < 1) ? 1 : refreshPosition_ + 1;
  walkedKey_.clear();
  for (; refreshPosition_ <= n; ++refreshPosition_) {
    clsItem* item = project_->objColItems.Search(order[refreshPosition_ - 1]);
    if (item && item->intType == kChannel) {
      walkedKey_ = item->strKey;
      return item;
    }
  }
  return nullptr;
}

void frmMain::refreshNextChannel() {
  // The walk pauses while many channels are refreshed at once, and leaves
  // the cache files being marked read on a worker alone.
  if (!project_ || closing_ || refresh_->running() || bulkMarks_ > 0) return;
  if (clsItem* channel = nextWalkedChannel()) refresh_->refreshWalked(particularsOf(*channel));
}

void frmMain::reloadShownChannel(bool withPage, int attempt) {
  clsItem* item = project_ ? project_->objColItems.Search(strLastItem_) : nullptr;
  if (!item || item->intType != kChannel) return;
  // Its cache file was replaced: read on a worker, taken here when read. A
  // file replaced again meanwhile is read again, a few times at most, then
  // here as clicking does.
  if (attempt >= 3) {
    refillShownChannel();
    if (withPage) showPage(strLastItem_, lblHeader_->Caption());
    return;
  }
  const int display = displayGeneration_, page = pageGeneration_;
  const std::string key = strLastItem_;
  ++channelReadsPending_;
  auto* job = new QFutureWatcher<std::shared_ptr<ShownChannel>>(this);
  connect(job, &QFutureWatcher<std::shared_ptr<ShownChannel>>::finished, this,
          [this, job, display, page, key, withPage, attempt] {
            job->deleteLater();
            --channelReadsPending_;
            std::shared_ptr<ShownChannel> shown = job->future().takeResult();
            auto release = qScopeGuard([&shown] { releaseOffTheWindowThread(std::move(shown)); });
            if (closing_ || !project_ || display != displayGeneration_ || key != strLastItem_)
              return;  // another item is shown now
            clsItem* item = project_->objColItems.Search(key);
            if (!item || item->intType != kChannel) return;
            const bool taken = item->takeDocument(shown->item);
            if (!taken && !item->documentIsCurrent()) {
              reloadShownChannel(withPage, attempt + 1);
              return;
            }
            refillShownChannel(taken ? &shown->rows : nullptr);
            // Only while the pane still shows this channel's page.
            if (!withPage || page != pageGeneration_) return;
            showPage(key, lblHeader_->Caption(), taken ? &shown->stagedPage : nullptr);
          });
  job->setFuture(QtConcurrent::run([read = readJob(*item, withPage)] {
    return std::shared_ptr<ShownChannel>(readShownChannel(read));
  }));
}

void frmMain::refillShownChannel(std::vector<NewsListRow>* rows) {
  int selected = lsmRSS_->SelectedIndex();
  std::string selectedKey;
  if (auto row = lsmRSS_->Item(selected); row && selected >= 0) selectedKey = row->Key();
  if (rows)
    fillNewsList(*lsmRSS_, std::move(*rows));
  else
    project_->loadList(strLastItem_, *lsmRSS_, picture::kFolder, picture::kChannel,
                       picture::kNewNews, picture::kReadNews, picture::kWebPage);
  filterBar_->listFilled(strLastItem_);
  int again = selectedKey.empty() ? -1 : lsmRSS_->model().indexOfKey(selectedKey);
  lsmRSS_->setSelectedIndex(again);
  updateNavigation();
}

}  // namespace zp
