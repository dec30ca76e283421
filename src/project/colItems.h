#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "base/KeyedCollection.h"
#include "base/Status.h"

namespace zp {

class clsItem;
class XmlNode;
class PasswordVault;

// The children of a folder, or the top level of the project: items in the
// order they were added, each under its key. Owns its items.
class colItems {
 public:
  colItems();
  ~colItems();
  colItems(colItems&&) noexcept;
  colItems& operator=(colItems&&) noexcept;

  // Appends a new item with these fields; an empty strKey takes the next
  // process-wide key (RSS1, RSS2, ...). Throws std::invalid_argument when the
  // key is present already (all keys come from the counter, so it does not
  // happen in normal use).
  clsItem& Add(int intType, const std::string& strTitle, const std::string& strURL,
               const std::string& strUser, const std::string& strPassword,
               const std::string& strKey = "");
  // The item at a 1-based position or under a key; nullptr when there is none.
  clsItem* Item(int position) const;
  clsItem* Item(std::string_view key) const;
  int Count() const;
  void Remove(int position);
  void Remove(std::string_view key);
  // Takes the item under key out of this list, keeping its key, children and
  // feed document (the cache file and read state follow its address), and
  // hands it over; nullptr when there is none.
  std::unique_ptr<clsItem> Take(std::string_view key);
  // Puts a taken item back, into this or another list, before the 1-based
  // position (Count() + 1: at the end). Throws std::invalid_argument when
  // its key is in this list already.
  clsItem& Insert(std::unique_ptr<clsItem> item, int position);
  // The 1-based position of the item under key, 0 when it is not in this list.
  int positionOf(std::string_view key) const;
  // Removes the items from the last to the first.
  void Clear();
  KeyedCollection<clsItem>::iterator begin() const;
  KeyedCollection<clsItem>::iterator end() const;

  // Depth-first, parents first: the item whose key equals the part of key
  // before the first news-key separator (exact comparison). Only folders are
  // searched into. nullptr for an empty key or when nothing matches.
  clsItem* Search(std::string_view key) const;

  // Reads the item elements below element (rss, folder, webPage; opml as a
  // folder), appending them with fresh keys. False when a nested list failed;
  // the items read so far stay.
  bool Load(const XmlNode& element, PasswordVault& vault);
  // Appends the blocks of the items whose key is not empty, recursively for
  // folders, in the project file's layout (UTF-8; see clsProject::Save).
  void Save(std::string& out, PasswordVault& vault) const;

  // Marks read, in every loaded channel below this list, the news whose link
  // (trimmed, upper-cased) equals link (already in that form), and rewrites
  // the cache file of each channel that changed.
  // The first failed write, or success.
  Status markReadRSS(std::string_view link) const;

 private:
  KeyedCollection<clsItem> store_;
};

}  // namespace zp
