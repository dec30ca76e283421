#pragma once
// Read state changed in bulk: every news item of many channels marked read at
// once, from their cache files, away from the window's thread.
#include <string>
#include <vector>

namespace zp {

// Marks Read every New news item in the cache file of the channel at each of
// these addresses, on items of its own, so that it can run on a worker thread
// while the window goes on with the project's items. A channel without a
// cache file is left alone: marking never downloads. Each file is stored
// through clsItem::saveReadState. Returns the number of files rewritten.
int markChannelsRead(const std::vector<std::string>& channelUrls);

}  // namespace zp
