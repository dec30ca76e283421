#pragma once
// The news a refresh added to a channel, as the window announces them: where
// each one is in the cache file's document and what identifies it there.
#include <map>
#include <string>
#include <vector>

namespace zp {

class clsRSS;
class clsRSSItem;

struct FreshNews {
  std::string channelKey;  // "RSSChannel" + n, as the cache file is read
  std::string itemKey;     // "RSSItem" + n, likewise
  std::string title;
  std::string link;
  std::string guid;
  bool operator==(const FreshNews&) const = default;
};

// How many items each channel of a document holds, by channel key.
using ItemCounts = std::map<std::string, int>;
ItemCounts itemCountsOf(const clsRSS& document);

// The news a merge appended to document, which held before as many items as
// before says, still new, in document order.
std::vector<FreshNews> freshNewsOf(const clsRSS& document, const ItemCounts& before);

// Whether item is the news fresh names: the same link, guid and title.
bool isFreshNews(const clsRSSItem& item, const FreshNews& fresh);

// The news key (item key, channel key, news key) of fresh in document, the
// cache file's document of the channel under itemKey; "" when it is gone.
std::string freshNewsKey(const clsRSS& document, const std::string& itemKey,
                         const FreshNews& fresh);

}  // namespace zp
