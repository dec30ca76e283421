#pragma once
// The refresh of many channels at once: what to fetch for each, and what to
// do with what came, on a worker thread with objects of its own. The window
// only hands over the channels' particulars and takes the outcomes back.
#include <string>
#include <vector>

#include "base/Status.h"
#include "project/ChannelRetention.h"
#include "project/FreshNews.h"
#include "retrieval/ParallelFetcher.h"

namespace zp {

class clsItem;
class colItems;

// What a refresh needs to know of a channel; a copy, so that the project's
// own items are never touched off the window's thread.
struct ChannelParticulars {
  std::string key;
  std::string title;
  std::string url;
  std::string user;
  std::string password;
  std::string localFile = {};       // the cache file's name the project gave it
  ChannelRetention retention = {};  // its own limits of retention
};

struct RefreshOutcome {
  std::string key;
  bool changed = false;  // news were added or updated (never on a first fetch)
  // This fetch made the channel's cache file, with every news of the feed:
  // new to the channel, though nothing is announced for it.
  bool firstFetch = false;
  Status status;      // why it failed, or success (also for "unchanged")
  int newCount = -1;  // after the refresh; -1 when there is no cache file
  int count = -1;
  int removed = 0;  // news retention removed: rows shown of the channel are stale
  // The feed's own title, read only for a channel without a title of its own
  // once it has a cache file (then never "": the address's host stands in).
  std::string feedTitle;
  // When to ask again, for the refresh schedule: how often the feed read
  // says it changes (minutes; -1 none was read, 0 it says nothing), and the
  // answer's Cache-Control and Retry-After headers.
  int feedMinutes = -1;
  std::string cacheControl;
  std::string retryAfter;
  // The news this refresh added, still new, in the feed's order.
  std::vector<FreshNews> fresh;
};

ChannelParticulars particularsOf(const clsItem& channel);
// Makes item the channel of these particulars, with an empty document: an item of the
// caller's own, for work off the window's thread.
void channelItemOf(const ChannelParticulars& particulars, clsItem& item);
// Every channel at or below items, in tree order; withoutCacheOnly keeps
// only those that were never fetched.
std::vector<ChannelParticulars> channelsBelow(const colItems& items, bool withoutCacheOnly = false);

// The fetch of a channel's refresh: conditional when its cache file is
// described by its side file.
FetchJob refreshJob(const ChannelParticulars& channel, std::size_t id);

// Reads, merges and stores what the fetch brought, as clsItem::Merge does.
RefreshOutcome finishRefresh(const ChannelParticulars& channel, FetchedDocument document);

// The counts of a channel read from its cache file, and written to its side
// file for the next time; never fetches. count -1 when there is no cache file.
RefreshOutcome countFromCacheFile(const ChannelParticulars& channel);

}  // namespace zp
