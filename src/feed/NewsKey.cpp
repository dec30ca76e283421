/*
 * Joins the item, channel and news key into one news key, splits a key back into views at each
 * separator, and tells a news key from a plain item key by whether the separator occurs.
 */
#include "feed/NewsKey.h"

namespace zp {

std::string makeNewsKey(std::string_view itemKey, std::string_view channelKey,
                        std::string_view newsKey) {
  std::string key;
  key.reserve(itemKey.size() + channelKey.size() + newsKey.size() + 2 * kNewsKeySeparator.size());
  key.append(itemKey).append(kNewsKeySeparator).append(channelKey);
  key.append(kNewsKeySeparator).append(newsKey);
  return key;
}

std::vector<std::string_view> splitNewsKey(std::string_view key) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t at = key.find(kNewsKeySeparator, start);
    // A key ending in the separator gives an empty last part, and a part that itself holds the
    // separator splits into extra parts.
    if (at == std::string_view::npos) {
      parts.push_back(key.substr(start));
      return parts;
    }
    parts.push_back(key.substr(start, at - start));
    start = at + kNewsKeySeparator.size();
  }
}

bool isNewsKey(std::string_view key) {
  return key.find(kNewsKeySeparator) != std::string_view::npos;
}

}  // namespace zp
