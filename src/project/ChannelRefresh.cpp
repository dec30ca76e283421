/*
 * Links the project's tree of clsItem objects to the refresh on worker threads. channelsBelow and
 * particularsOf copy channels into plain particulars on the window's thread. refreshJob,
 * finishRefresh and countFromCacheFile each rebuild a private clsItem from those particulars with
 * channelItemOf, and fetch, merge or count with it without touching the project's items.
 */
#include "project/ChannelRefresh.h"

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "project/clsItem.h"

namespace zp {
namespace {

void collect(const colItems& items, bool withoutCacheOnly, std::vector<ChannelParticulars>& out) {
  for (const clsItem& item : items) {
    if (item.intType == kFolder) {
      collect(item.objColItems, withoutCacheOnly, out);
    } else if (item.intType == kChannel && (!withoutCacheOnly || !fileExists(item.localPath()))) {
      out.push_back(particularsOf(item));
    }
  }
}

}  // namespace

void channelItemOf(const ChannelParticulars& particulars, clsItem& item) {
  item.intType = kChannel;
  item.strKey = particulars.key;
  item.strTitle = particulars.title;
  item.strURL = particulars.url;
  item.strUser = particulars.user;
  item.strPassword = particulars.password;
  // An empty name leaves the item's own naming in place instead of assigning an empty file.
  if (!particulars.localFile.empty()) item.assignLocalFile(particulars.localFile);
  item.retention = particulars.retention;
}

namespace {

// The title of the feed in the channel's cache file, or its address's host.
std::string feedTitleOf(clsItem& item) {
  std::string title;
  if (fileExists(item.localPath()) && item.Load(false)) {
    if (const clsRSSChannel* first = item.objRSS.objColChannels.Item(1))
      title = std::string(trimBlanks(first->strTitle));
  }
  // Cleared after reading, so the loaded document is not kept; with no title read, shownTitle of
  // the emptied item is returned.
  item.Clear();
  return title.empty() ? item.shownTitle() : title;
}

}  // namespace

ChannelParticulars particularsOf(const clsItem& channel) {
  ChannelParticulars particulars{channel.strKey,  channel.strTitle,    channel.strURL,
                                 channel.strUser, channel.strPassword, channel.LocalFile()};
  particulars.retention = channel.retention;
  return particulars;
}

std::vector<ChannelParticulars> channelsBelow(const colItems& items, bool withoutCacheOnly) {
  std::vector<ChannelParticulars> out;
  collect(items, withoutCacheOnly, out);
  return out;
}

FetchJob refreshJob(const ChannelParticulars& channel, std::size_t id) {
  clsItem item;
  channelItemOf(channel, item);
  return {id, channel.url, channel.user, channel.password, item.currentValidators()};
}

RefreshOutcome finishRefresh(const ChannelParticulars& channel, FetchedDocument document) {
  clsItem item;
  channelItemOf(channel, item);
  RefreshOutcome outcome;
  outcome.key = channel.key;
  outcome.cacheControl = document.cacheControl;
  outcome.retryAfter = document.retryAfter;
  // Checked before the merge, because mergeFetched may create the cache file: firstFetch is true
  // only when it did so and the fetch succeeded.
  const bool hadCacheFile = fileExists(item.localPath());
  outcome.changed = item.mergeFetched(std::move(document));
  outcome.feedMinutes = item.LastFeedMinutes();
  outcome.fresh = item.freshNews();
  outcome.status = item.LastFetchStatus();
  outcome.removed = item.LastRemoved();
  outcome.firstFetch = !hadCacheFile && outcome.status && fileExists(item.localPath());
  // Counts are taken only from a side file that describes the current cache file; otherwise they
  // stay -1.
  if (std::optional<ChannelState> state = item.readState();
      state && state->describes(item.localPath())) {
    outcome.newCount = state->newCount;
    outcome.count = state->count;
  }
  // Only a channel without a title of its own loads the cache file again to read the feed's title.
  if (channel.title.empty() && fileExists(item.localPath())) outcome.feedTitle = feedTitleOf(item);
  return outcome;
}

RefreshOutcome countFromCacheFile(const ChannelParticulars& channel) {
  clsItem item;
  channelItemOf(channel, item);
  RefreshOutcome outcome;
  outcome.key = channel.key;
  // The last fetch's status comes from the side file even when there is no cache file.
  if (std::optional<ChannelState> state = item.readState()) outcome.status = state->last;
  if (!fileExists(item.localPath()) || !item.Load(false)) return outcome;
  outcome.newCount = item.objRSS.countNewItems();
  // count becomes 0 only once a cache file loads; each news item not marked Deleted adds one,
  // across all channels of the feed.
  outcome.count = 0;
  for (const clsRSSChannel& ch : item.objRSS.objColChannels)
    for (const clsRSSItem& it : ch.objColItems) outcome.count += it.intStatus != Deleted;
  // Writes the counts to the side file, so that the next time they can be read without loading the
  // cache file.
  item.storeCounts();
  return outcome;
}

}  // namespace zp
