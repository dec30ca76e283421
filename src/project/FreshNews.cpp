/*
 * Finds the news a merge appended to a channel's feed document, and finds them again later.
 * itemCountsOf records each channel's item count before a merge. freshNewsOf then takes every item
 * past that count that is still New. freshNewsKey turns one of those into a news key: it looks
 * first at the recorded channel and item key, then anywhere by link, guid and title.
 */
#include "project/FreshNews.h"

#include "feed/NewsKey.h"
#include "feed/clsRSS.h"

namespace zp {

ItemCounts itemCountsOf(const clsRSS& document) {
  ItemCounts counts;
  for (const clsRSSChannel& channel : document.objColChannels)
    counts[channel.strKey] = channel.objColItems.Count();
  return counts;
}

std::vector<FreshNews> freshNewsOf(const clsRSS& document, const ItemCounts& before) {
  // A merge appends what it did not have, and never removes anything.
  std::vector<FreshNews> fresh;
  for (const clsRSSChannel& channel : document.objColChannels) {
    const auto had = before.find(channel.strKey);
    int position = 0;
    for (const clsRSSItem& item : channel.objColItems)
      if (++position > (had == before.end() ? 0 : had->second) && item.intStatus == New)
        fresh.push_back({channel.strKey, item.strKey, item.strTitle, item.strLink, item.strGuid});
  }
  return fresh;
}

bool isFreshNews(const clsRSSItem& item, const FreshNews& fresh) {
  return item.strLink == fresh.link && item.strGuid == fresh.guid && item.strTitle == fresh.title;
}

std::string freshNewsKey(const clsRSS& document, const std::string& itemKey,
                         const FreshNews& fresh) {
  // Where it was stored, unless the file has changed so much since.
  const clsRSSChannel* at = nullptr;
  for (const clsRSSChannel& channel : document.objColChannels)
    if (channel.strKey == fresh.channelKey) at = &channel;
  if (at)
    for (const clsRSSItem& item : at->objColItems)
      if (item.strKey == fresh.itemKey && isFreshNews(item, fresh))
        return makeNewsKey(itemKey, at->strKey, item.strKey);
  // The fallback scans every channel in document order and skips deleted items. The first item
  // with the same link, guid and title gives the key.
  for (const clsRSSChannel& channel : document.objColChannels)
    for (const clsRSSItem& item : channel.objColItems)
      if (item.intStatus != Deleted && isFreshNews(item, fresh))
        return makeNewsKey(itemKey, channel.strKey, item.strKey);
  return {};
}

}  // namespace zp
