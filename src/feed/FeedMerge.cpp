// Merging a fresh feed into the stored document, counting and marking read.
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/TextEncoding.h"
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

// A document's items lie spread over the heap and the merge reads each one's
// link once, in order. Asking early for the items a little ahead, and for
// their links once those items have arrived, overlaps the waits for memory
// that otherwise come one after another: without it they took two thirds of
// a merge into 100,000 stored items. Always inlined: GCC drops a call to a
// function whose only effect is a prefetch.
constexpr int kItemDistance = 16;
constexpr int kLinkDistance = 8;

[[gnu::always_inline]] inline void prefetchItem(const clsRSSItem& item) {
  __builtin_prefetch(&item.strLink);
}

// Start, middle and end: every cache line of a link of up to 128 bytes.
[[gnu::always_inline]] inline void prefetchLink(const clsRSSItem& item) {
  const std::string& link = item.strLink;
  __builtin_prefetch(link.data());
  __builtin_prefetch(link.data() + link.size() / 2);
  __builtin_prefetch(link.data() + link.size());
}

// The items of a fresh channel grouped by identity, in feed order. The merge
// looks every stored item up here: this table holds only the fresh items, so
// it stays small and in cache however many items the cache file has gathered,
// and the stored items need no table of their own.
class FreshIndex {
 public:
  static constexpr int kNone = -1;

  explicit FreshIndex(const colRSSItems& items) {
    items_.reserve(static_cast<size_t>(items.Count()));
    for (const clsRSSItem& item : items) items_.push_back(&item);
    next_.assign(items_.size(), kNone);
    groupOf_.assign(items_.size(), kNone);
    byIdentity_.reserve(items_.size());
    std::vector<int> lastOfGroup;
    const int count = static_cast<int>(items_.size());
    for (int i = 0; i < count; ++i) {
      if (i + kItemDistance < count) prefetchItem(*items_[i + kItemDistance]);
      if (i + kLinkDistance < count) prefetchLink(*items_[i + kLinkDistance]);
      auto [it, added] =
          byIdentity_.emplace(identityOf(*items_[i]), static_cast<int>(first_.size()));
      const int group = it->second;
      if (added) {
        first_.push_back(i);
        lastOfGroup.push_back(i);
      } else {
        next_[lastOfGroup[group]] = i;
        lastOfGroup[group] = i;
      }
      groupOf_[i] = group;
    }
  }
  int count() const { return static_cast<int>(items_.size()); }
  int groups() const { return static_cast<int>(first_.size()); }
  const clsRSSItem& item(int i) const { return *items_[i]; }
  // The group of the fresh items with the stored item's identity, or kNone.
  int groupOf(const clsRSSItem& stored) const {
    auto it = byIdentity_.find(identityOf(stored));
    return it == byIdentity_.end() ? kNone : it->second;
  }
  // The group of fresh item i, and whether i is the first of it.
  int groupOfItem(int i) const { return groupOf_[i]; }
  bool isFirstOfGroup(int i) const { return first_[groupOf_[i]] == i; }
  int first(int group) const { return first_[group]; }
  // The next fresh item of the same identity after item i, or kNone.
  int next(int i) const { return next_[i]; }

 private:
  std::vector<const clsRSSItem*> items_;
  std::vector<int> next_, groupOf_, first_;
  std::unordered_map<Identity, int, IdentityHash> byIdentity_;
};

bool datesDiffer(const clsRSSItem& a, const clsRSSItem& b) {
  if (a.strPubDate == b.strPubDate) return false;
  return comparable(a.strPubDate) != comparable(b.strPubDate);
}

// Gives the item the content of each fresh item of the group in feed order
// whose date differs from the item's date at that moment. True when any did.
bool takeNews(clsRSSItem& item, const FreshIndex& fresh, int from) {
  bool changed = false;
  for (int i = from; i != FreshIndex::kNone; i = fresh.next(i)) {
    if (datesDiffer(item, fresh.item(i))) {
      item.copyContentFrom(fresh.item(i));
      changed = true;
    }
  }
  return changed;
}

// Brings the fresh channel's items into a stored channel of the same title:
// each stored item that is not Deleted takes the news of every fresh item
// with its identity, in feed order; a fresh item that matches no stored item
// is appended, and later fresh items of its identity update that copy.
bool mergeItems(clsRSSChannel& stored, const FreshIndex& fresh) {
  bool changed = false;
  std::vector<char> matched(static_cast<size_t>(fresh.groups()), 0);
  const colRSSItems& items = stored.objColItems;
  const int count = items.Count();
  for (int pos = 1; pos <= count; ++pos) {
    if (pos + kItemDistance <= count) prefetchItem(*items.Item(pos + kItemDistance));
    if (pos + kLinkDistance <= count) prefetchLink(*items.Item(pos + kLinkDistance));
    clsRSSItem& item = *items.Item(pos);
    const int group = fresh.groupOf(item);
    if (group == FreshIndex::kNone) continue;
    matched[group] = 1;
    if (item.intStatus != Deleted) changed = takeNews(item, fresh, fresh.first(group)) || changed;
  }
  for (int i = 0; i < fresh.count(); ++i) {
    if (!fresh.isFirstOfGroup(i) || matched[fresh.groupOfItem(i)]) continue;
    clsRSSItem& added = stored.objColItems.Add();
    added.copyContentFrom(fresh.item(i));
    takeNews(added, fresh, fresh.next(i));
    changed = true;
  }
  return changed;
}

}  // namespace

bool clsRSS::Merge(const clsRSS& fresh) {
  bool changed = false;
  for (const clsRSSChannel& freshChannel : fresh.objColChannels) {
    std::string title = comparable(freshChannel.strTitle);
    std::optional<FreshIndex> index;  // built once the channel has a stored match
    bool found = false;
    for (clsRSSChannel& stored : objColChannels) {
      if (comparable(stored.strTitle) != title) continue;
      found = true;
      stored.copyFieldsFrom(freshChannel);
      if (!index) index.emplace(freshChannel.objColItems);
      changed = mergeItems(stored, *index) || changed;
    }
    if (!found) {
      clsRSSChannel& added = objColChannels.Add();
      added.copyFieldsFrom(freshChannel);
      for (const clsRSSItem& freshItem : freshChannel.objColItems)
        added.objColItems.Add().copyContentFrom(freshItem);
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

int clsRSS::markAllRead() {
  int changed = 0;
  for (clsRSSChannel& ch : objColChannels) {
    for (clsRSSItem& item : ch.objColItems) {
      if (item.intStatus != New) continue;
      item.intStatus = Read;
      ++changed;
    }
  }
  return changed;
}

}  // namespace zp
