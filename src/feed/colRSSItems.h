#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "feed/KeyedCollection.h"
#include "feed/clsRSSItem.h"

namespace zp {

class XmlNode;
struct NewsPageLabels;

// The news items of one channel, in document order.
class colRSSItems {
 public:
  // Appends an item with empty fields under strKey, or under a fresh key
  // ("RSSItem" + n) when strKey is empty or blanks. Throws
  // std::invalid_argument when the key is present already.
  clsRSSItem& Add(const std::string& strKey = "");
  clsRSSItem* Item(std::string_view key) const { return store_.Item(key); }
  clsRSSItem* Item(int position) const { return store_.Item(position); }
  int Count() const { return store_.Count(); }
  void Remove(std::string_view key) { store_.Remove(key); }
  void Remove(int position) { store_.Remove(position); }
  void Clear() { store_.Clear(); }
  auto begin() const { return store_.begin(); }
  auto end() const { return store_.end(); }

  // Appends one item read from an item element. Returns 0, or 3 when an error
  // was raised (what was read stays).
  int Load(const XmlNode& element);
  // Appends the item blocks of the cache file to out.
  void getXML(std::string& out) const;
  std::string getXML() const;
  // Writes the item blocks of the news page; key as in colRSSChannels::writeHTML.
  // Throws std::out_of_range for a selection key of exactly two parts.
  void writeHTML(std::ostream& out, std::string_view strKey, const NewsPageLabels& labels) const;

 private:
  KeyedCollection<clsRSSItem> store_;
};

}  // namespace zp
