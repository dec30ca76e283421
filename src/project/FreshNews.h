#pragma once
// The news a refresh added to a channel, as the window announces them: where
// each one is in the cache file's document and what identifies it there.
#include <cstdint>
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

// The news of document first seen at seenAt and still new, in document order.
std::vector<FreshNews> freshNewsOf(const clsRSS& document, std::int64_t seenAt);

// Whether item is the news fresh names: the same link, guid and title.
bool isFreshNews(const clsRSSItem& item, const FreshNews& fresh);

// The news key (item key, channel key, news key) of fresh in document, the
// cache file's document of the channel under itemKey; "" when it is gone.
std::string freshNewsKey(const clsRSS& document, const std::string& itemKey,
                         const FreshNews& fresh);

}  // namespace zp
