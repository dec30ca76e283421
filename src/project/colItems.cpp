/*
 * Implements the item list as a thin layer over a keyed store. Add creates an item under a given
 * or fresh key and fills it; lookups, removal, take and insert pass straight to the store. Search
 * and markReadRSS walk items in list order and descend into each folder's own list, so the tree is
 * covered depth-first with parents before children.
 */
#include "project/colItems.h"

#include "base/TextEncoding.h"
#include "feed/NewsKey.h"
#include "project/ItemKeys.h"
#include "project/clsItem.h"

namespace zp {

colItems::colItems() = default;
colItems::~colItems() = default;
colItems::colItems(colItems&&) noexcept = default;
colItems& colItems::operator=(colItems&&) noexcept = default;

clsItem& colItems::Add(int intType, const std::string& strTitle, const std::string& strURL,
                       const std::string& strUser, const std::string& strPassword,
                       const std::string& strKey) {
  // The item is created in the store before any field is set, so a duplicate key throws before
  // anything is filled.
  clsItem& item = store_.addUnder(strKey.empty() ? newItemKey() : strKey);
  item.strTitle = strTitle;
  item.strURL = strURL;
  item.strUser = strUser;
  item.strPassword = strPassword;
  item.intType = intType;
  return item;
}

clsItem* colItems::Item(int position) const { return store_.Item(position); }
clsItem* colItems::Item(std::string_view key) const { return store_.Item(key); }
int colItems::Count() const { return store_.Count(); }
void colItems::Remove(int position) { store_.Remove(position); }
void colItems::Remove(std::string_view key) { store_.Remove(key); }
void colItems::Clear() { store_.Clear(); }
std::unique_ptr<clsItem> colItems::Take(std::string_view key) { return store_.take(key); }
clsItem& colItems::Insert(std::unique_ptr<clsItem> item, int position) {
  return store_.insertAt(position, std::move(item));
}
int colItems::positionOf(std::string_view key) const { return store_.positionOf(key); }
KeyedCollection<clsItem>::iterator colItems::begin() const { return store_.begin(); }
KeyedCollection<clsItem>::iterator colItems::end() const { return store_.end(); }

clsItem* colItems::Search(std::string_view key) const {
  if (key.empty()) return nullptr;
  // Only the part before the separator is compared, so a news key finds its owning channel. A key
  // without a separator is compared whole, because find gives npos and substr then keeps
  // everything.
  std::string_view itemKey = key.substr(0, key.find(kNewsKeySeparator));
  for (clsItem& item : store_) {
    if (item.strKey == itemKey) return &item;
    if (item.intType == kFolder) {
      if (clsItem* found = item.objColItems.Search(key)) return found;
    }
  }
  return nullptr;
}

Status colItems::markReadRSS(std::string_view link) const {
  Status first;
  // Keeps only the first failure: once first holds an error, later errors are dropped.
  auto keep = [&first](Status s) {
    if (first && !s) first = std::move(s);
  };
  for (clsItem& item : store_) {
    if (item.intType == kFolder) {
      keep(item.objColItems.markReadRSS(link));
    } else if (item.intType == kChannel && item.objRSS.markReadRSS(link)) {
      keep(item.saveReadState());
    }
  }
  return first;
}

}  // namespace zp
