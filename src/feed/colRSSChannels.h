#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "feed/KeyedCollection.h"
#include "feed/clsRSSChannel.h"

namespace zp {

class XmlNode;
struct NewsPageLabels;

// The channels of a feed document, in document order.
class colRSSChannels {
 public:
  // Appends a channel with empty fields under strKey, or under a fresh key
  // ("RSSChannel" + n) when strKey is empty or blanks. Throws
  // std::invalid_argument when the key is present already.
  clsRSSChannel& Add(const std::string& strKey = "");
  clsRSSChannel* Item(std::string_view key) const { return store_.Item(key); }
  clsRSSChannel* Item(int position) const { return store_.Item(position); }
  int Count() const { return store_.Count(); }
  void Remove(std::string_view key) { store_.Remove(key); }
  void Remove(int position) { store_.Remove(position); }
  void Clear() { store_.Clear(); }
  auto begin() const { return store_.begin(); }
  auto end() const { return store_.end(); }

  // Appends one channel read from a channel element, with its image and
  // items. Returns 0, or 3 when an error was raised (what was read stays).
  int Load(const XmlNode& element);
  // Appends the channel blocks of the cache file to out.
  void getXML(std::string& out) const;
  std::string getXML() const;
  // Writes a banner and the item blocks for every channel that the selection
  // key lets through (a plain item key selects all; a news key one channel
  // and one item). Throws std::out_of_range for a key of exactly two parts.
  void writeHTML(std::ostream& out, std::string_view strKey, const NewsPageLabels& labels) const;

 private:
  KeyedCollection<clsRSSChannel> store_;
};

}  // namespace zp
