#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "base/KeyedCollection.h"
#include "feed/clsRSSItem.h"

namespace zp {

struct NewsPageLabels;

inline constexpr char kItemKeyPrefix[] = "RSSItem";

// The news items of one channel, in document order.
class colRSSItems : public PrefixedCollection<clsRSSItem, kItemKeyPrefix> {
 public:
  // Appends the item blocks of the cache file to out.
  void getXML(std::string& out) const;
  std::string getXML() const;
  // Writes the item blocks of the news page; key as in colRSSChannels::writeHTML.
  // Throws std::out_of_range for a selection key of exactly two parts.
  void writeHTML(std::ostream& out, std::string_view strKey, const NewsPageLabels& labels) const;
};

}  // namespace zp
