// Reading: a channel's page in pages of a bounded number of news, and what a
// shown item leaves behind when another is shown.
#include <QTimer>
#include <QtConcurrent>
#include <sstream>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/ProcessMemory.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/newslist/NewsPictures.h"
#include "feed/NewsKey.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/Reading.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/WorkerPool.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {

std::vector<PagedNews> Reading::listedOrder(const clsItem& channel) const {
  std::vector<PagedNews> order;
  const ListMultipleModel& rows = list_->model();
  // With no rows in the list the order stays empty, and the filter bar's order is never asked for.
  if (rows.isEmpty()) return order;
  const std::vector<std::size_t>& ids = filterBar_->rowsInOrder();
  order.reserve(ids.size());
  std::string lastChannel;
  int position = 0;
  // Rows whose key does not split into three parts, or whose first part is not this channel's key,
  // are skipped.
  for (std::size_t id : ids) {
    const ItemListRow& row = rows.rowById(id);
    const std::vector<std::string_view> parts = splitNewsKey(row.Key());
    if (parts.size() != 3 || parts[0] != channel.strKey) continue;
    // positionOf is looked up only when the middle part changes, so a run of rows sharing it costs
    // one lookup.
    if (parts[1] != lastChannel) {
      lastChannel = parts[1];
      position = channel.objRSS.objColChannels.positionOf(parts[1]);
    }
    // Only a positive position is kept, stored one less: position 3 becomes index 2, and 0 drops
    // the row. A row counts as new when its main icon is the new-news picture.
    if (position > 0)
      order.push_back({static_cast<std::size_t>(position - 1), std::string(parts[2]),
                       row.IconMain == picture::kNewNews});
  }
  putNewFirst(order);
  return order;
}

void Reading::showChannelPage(const clsItem& channel, const QString& caption) {
  // The order is kept so that channelPage writes the later pages in the same order.
  pageOrder_ = listedOrder(channel);
  pagedChannel_ = channel.strKey;
  std::ostringstream page;
  writeChannelPage(page, channel.strTitle, channel.objRSS, channel.strKey,
                   newsPageLabelsFromCatalogue(), channelPageNotice(channel), &pageOrder_, 0);
  // The pane navigates only after the whole page is written; a failed write reports the caption as
  // not loadable.
  if (writeFileAtomically(newsPagePath(), std::move(page).str()))
    pane_->navigate(newsPagePath());
  else
    cannotLoad(caption.toStdString());
}

std::optional<std::string> Reading::channelPage(int page) const {
  const clsItem* channel =
      project() && !pagedChannel_.empty() ? project()->objColItems.Search(pagedChannel_) : nullptr;
  // There is no page once the item shown is no longer the paged channel, the item is no longer a
  // channel, or its RSS holds no channels.
  if (!channel || pagedChannel_ != shownKey_ || channel->intType != kChannel ||
      channel->objRSS.objColChannels.Count() == 0)
    return std::nullopt;
  std::ostringstream out;
  writeChannelPage(out, channel->strTitle, channel->objRSS, channel->strKey,
                   newsPageLabelsFromCatalogue(), page == 0 ? channelPageNotice(*channel) : "",
                   &pageOrder_, page);
  return std::move(out).str();
}

void Reading::dropShownPages() {
  pagedChannel_.clear();
  // Swapping with an empty vector frees its storage, which clear would keep.
  std::vector<PagedNews>().swap(pageOrder_);
  filterBar_->forgetRows();
  // Once this turn has also emptied the list: what the rows and the item
  // shown before held goes back to the system.
  QTimer::singleShot(0, this, [] { (void)QtConcurrent::run(workerPool(), returnFreedMemory); });
}

}  // namespace zp
