#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "base/KeyedCollection.h"
#include "feed/clsRSSChannel.h"

namespace zp {

struct NewsPageLabels;

inline constexpr char kChannelKeyPrefix[] = "RSSChannel";

// The channels of a feed document, in document order.
class colRSSChannels : public PrefixedCollection<clsRSSChannel, kChannelKeyPrefix> {
 public:
  // Appends the channel blocks of the cache file to out.
  void getXML(std::string& out) const;
  std::string getXML() const;
  // Writes a banner and the item blocks for every channel that the selection
  // key lets through (a plain item key selects all; a news key one channel
  // and one item). Throws std::out_of_range for a key of exactly two parts.
  void writeHTML(std::ostream& out, std::string_view strKey, const NewsPageLabels& labels) const;
};

}  // namespace zp
