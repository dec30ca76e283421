// Merging a fresh feed into the stored document, counting and marking read.
#include <string_view>
#include <unordered_map>

#include "feed/TextEncoding.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// What makes two items the same news: the link; for items without a link the
// guid, and for items without either the title. (Matching link-less items by
// link alone would make every one of them the same news.)
struct Identity {
  char kind;
  std::string_view text;
  bool operator==(const Identity& o) const { return kind == o.kind && text == o.text; }
};

struct IdentityHash {
  size_t operator()(const Identity& id) const {
    return std::hash<std::string_view>()(id.text) * 31 + static_cast<size_t>(id.kind);
  }
};

Identity identityOf(const clsRSSItem& item) {
  if (!item.strLink.empty()) return {'L', item.strLink};
  if (!item.strGuid.empty()) return {'G', item.strGuid};
  return {'T', item.strTitle};
}

// The stored items of one channel by identity. Views the items' own texts,
// which the merge never changes for a matched item.
class ItemIndex {
 public:
  explicit ItemIndex(const colRSSItems& items) {
    byIdentity_.reserve(static_cast<size_t>(items.Count()));
    for (clsRSSItem& item : items) add(item);
  }
  void add(clsRSSItem& item) { byIdentity_.emplace(identityOf(item), &item); }
  auto matches(const clsRSSItem& fresh) const { return byIdentity_.equal_range(identityOf(fresh)); }

 private:
  std::unordered_multimap<Identity, clsRSSItem*, IdentityHash> byIdentity_;
};

bool datesDiffer(const clsRSSItem& a, const clsRSSItem& b) {
  if (a.strPubDate == b.strPubDate) return false;
  return comparable(a.strPubDate) != comparable(b.strPubDate);
}

clsRSSItem& appendCopy(colRSSItems& items, const clsRSSItem& fresh) {
  clsRSSItem& added = items.Add();
  added.copyContentFrom(fresh);
  return added;
}

// Brings the fresh channel's items into a stored channel of the same title.
bool mergeItems(clsRSSChannel& stored, ItemIndex& index, const clsRSSChannel& fresh) {
  bool changed = false;
  for (const clsRSSItem& freshItem : fresh.objColItems) {
    auto [first, last] = index.matches(freshItem);
    if (first == last) {
      index.add(appendCopy(stored.objColItems, freshItem));
      changed = true;
      continue;
    }
    for (auto it = first; it != last; ++it) {
      clsRSSItem& storedItem = *it->second;
      if (storedItem.intStatus != Deleted && datesDiffer(storedItem, freshItem)) {
        storedItem.copyContentFrom(freshItem);
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace

bool clsRSS::mergeFrom(const clsRSS& fresh) {
  bool changed = false;
  std::unordered_map<const clsRSSChannel*, ItemIndex> indexes;
  auto indexOf = [&](clsRSSChannel& ch) -> ItemIndex& {
    auto it = indexes.find(&ch);
    if (it == indexes.end()) it = indexes.emplace(&ch, ItemIndex(ch.objColItems)).first;
    return it->second;
  };
  for (const clsRSSChannel& freshChannel : fresh.objColChannels) {
    std::string title = comparable(freshChannel.strTitle);
    bool found = false;
    for (clsRSSChannel& stored : objColChannels) {
      if (comparable(stored.strTitle) != title) continue;
      found = true;
      stored.copyFieldsFrom(freshChannel);
      changed = mergeItems(stored, indexOf(stored), freshChannel) || changed;
    }
    if (!found) {
      clsRSSChannel& added = objColChannels.Add();
      added.copyFieldsFrom(freshChannel);
      for (const clsRSSItem& freshItem : freshChannel.objColItems)
        appendCopy(added.objColItems, freshItem);
      changed = true;
    }
  }
  return changed;
}

int32_t clsRSS::countNewItems() const {
  int32_t n = 0;
  for (const clsRSSChannel& ch : objColChannels) n += ch.countNewItems();
  return n;
}

bool clsRSS::markReadRSS(std::string_view strURL) {
  bool matched = false;
  for (clsRSSChannel& ch : objColChannels) {
    for (clsRSSItem& item : ch.objColItems) {
      if (item.intStatus == Deleted || comparable(item.strLink) != strURL) continue;
      item.intStatus = Read;
      matched = true;
    }
  }
  return matched;
}

}  // namespace zp
