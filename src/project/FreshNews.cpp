#include "project/FreshNews.h"

#include "feed/clsRSS.h"

namespace zp {

std::vector<FreshNews> freshNewsOf(const clsRSS& document, std::int64_t seenAt) {
  std::vector<FreshNews> fresh;
  for (const clsRSSChannel& channel : document.objColChannels)
    for (const clsRSSItem& item : channel.objColItems)
      if (item.intStatus == New && item.firstSeen == seenAt)
        fresh.push_back({channel.strKey, item.strKey, item.strTitle, item.strLink, item.strGuid});
  return fresh;
}

bool isFreshNews(const clsRSSItem& item, const FreshNews& fresh) {
  return item.strLink == fresh.link && item.strGuid == fresh.guid && item.strTitle == fresh.title;
}

}  // namespace zp
