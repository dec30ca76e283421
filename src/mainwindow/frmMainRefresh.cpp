// The background refresh: one channel per tick, in tree order.
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtConcurrent>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/ProcessMemory.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "feed/NewsListView.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/ShownChannelRead.h"
#include "mainwindow/WhileEventsRun.h"
#include "mainwindow/frmMain.h"
#include "project/ChannelRefresh.h"
#include "project/FailureText.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"
#include "retrieval/EventPump.h"
#include "retrieval/Transfer.h"

namespace zp {
namespace {

// Reads, merges and stores what the fetch brought on a worker thread, on
// objects of its own, while the window's events run: a large feed takes far
// longer than the window may stand still.
RefreshOutcome finishOffTheWindowThread(const ChannelParticulars& channel,
                                        FetchedDocument document) {
  return runWhileEventsRun([channel, document = std::move(document)]() mutable {
    return finishRefresh(channel, std::move(document));
  });
}

}  // namespace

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
      startRefreshAll({particularsOf(*channel)}, false);
    } else if (channel) {
      const ChannelParticulars particulars = particularsOf(*channel);
      showStatus(objLanguageText(20, "Obteniendo los últimos datos de '%1'", particulars.title));
      // The transfer lets the window's events run while it waits.
      while (Transfer::shared().stillExecuting()) letEventsRun();
      FetchedDocument document = fetchDocument(particulars.url, particulars.user,
                                               particulars.password, channel->currentValidators());
      // Events ran: the channel may be gone; only its key counts from here.
      if (closing_ || !project_) return;
      const RefreshOutcome outcome = finishOffTheWindowThread(particulars, std::move(document));
      if (closing_ || !project_) return;
      returnFreedMemory();  // what the worker read and wrote
      if (outcome.changed)
        showAlert(
            objLanguageText(21, "Se han obtenido nuevas noticias de '%1'", particulars.title));
      onChannelRefreshed(outcome);  // its node, and its rows when it is shown
      if (outcome.status.failure() == Failure::writeFailed) {
        // The news could not be kept: say so rather than going back to idle.
        showStatus(QString::fromStdString(describeFailure(outcome.status)));
        enableRefresh(true);
        return;
      }
    }
    showStatus("");
  }
  enableRefresh(true);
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
  job->setFuture(QtConcurrent::run([read = shownChannelJob(*item, withPage)] {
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
  afterListFilled(strLastItem_);
  int again = selectedKey.empty() ? -1 : lsmRSS_->model().indexOfKey(selectedKey);
  lsmRSS_->setSelectedIndex(again);
  updateNavigation();
}

}  // namespace zp
