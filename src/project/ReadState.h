#pragma once
// Read state changed in bulk: every news item of many channels marked read at
// once, from their cache files, away from the window's thread.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Status.h"
#include "project/ChannelRefresh.h"

namespace zp {

class clsRSSItem;

// What came of marking many channels read.
struct ChannelsMarkedRead {
  int rewritten = 0;  // files rewritten
  // By address, the channels whose news are still unread in their files, and why.
  std::map<std::string, Status> notStored;
};

// Marks Read every New news item in the cache file of each of these
// channels, on items of its own, so that it can run on a worker thread
// while the window goes on with the project's items. A channel without a
// cache file is left alone: marking never downloads. Each file is stored
// through clsItem::saveReadState; one that cannot be stored stays as it was,
// and the others are still marked. only, when given, chooses the news marked.
[[nodiscard]] ChannelsMarkedRead markChannelsRead(
    const std::vector<ChannelParticulars>& channels,
    const std::function<bool(const clsRSSItem&)>& only = nullptr);

}  // namespace zp
