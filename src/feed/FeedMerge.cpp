// Merging a fresh feed into the stored document, counting and marking read.
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/TextEncoding.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// Which stored item a fresh item is. Items match by link first; among items
// that share a link (or have none) the guid decides when both have one, else
// the title; a link that only one stored and one fresh item carry makes them
// the same news whatever else changed. Matching is one to one: a fresh item
// is at most one stored item and the other way round, so items that share a
// link all keep their own news, and the same feed fetched twice brings none.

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

// The items of a fresh channel grouped by link, in feed order. The merge
// looks every stored item up here: this table holds only the fresh items, so
// it stays small and in cache however many items the cache file has gathered.
class FreshIndex {
 public:
  static constexpr int kNone = -1;

  explicit FreshIndex(const colRSSItems& items) {
    items_.reserve(static_cast<size_t>(items.Count()));
    for (const clsRSSItem& item : items) items_.push_back(&item);
    byLink_.reserve(items_.size());
    const int count = static_cast<int>(items_.size());
    for (int i = 0; i < count; ++i) {
      if (i + kItemDistance < count) prefetchItem(*items_[i + kItemDistance]);
      if (i + kLinkDistance < count) prefetchLink(*items_[i + kLinkDistance]);
      auto [it, added] = byLink_.emplace(items_[i]->strLink, static_cast<int>(groups_.size()));
      if (added) groups_.emplace_back();
      groups_[it->second].push_back(i);
    }
  }
  int count() const { return static_cast<int>(items_.size()); }
  int groups() const { return static_cast<int>(groups_.size()); }
  const clsRSSItem& item(int i) const { return *items_[i]; }
  // The fresh items of a group, in feed order.
  const std::vector<int>& group(int g) const { return groups_[g]; }
  // The group of the fresh items with the stored item's link, or kNone.
  int groupOf(const clsRSSItem& stored) const { return groupOf(stored.strLink); }
  int groupOf(std::string_view link) const {
    auto it = byLink_.find(link);
    return it == byLink_.end() ? kNone : it->second;
  }

 private:
  std::vector<const clsRSSItem*> items_;
  std::vector<std::vector<int>> groups_;
  std::unordered_map<std::string_view, int> byLink_;
};

bool datesDiffer(const clsRSSItem& a, const clsRSSItem& b) {
  if (a.strPubDate == b.strPubDate) return false;
  return comparable(a.strPubDate) != comparable(b.strPubDate);
}

std::string_view guidOf(const clsRSSItem& item) { return trimBlanks(item.strGuid); }

// Pairs the fresh and stored items of one link group; pairs[f] receives the
// stored item of fresh item f.
void pairGroup(const FreshIndex& fresh, const std::vector<int>& freshItems,
               const std::vector<clsRSSItem*>& storedItems, std::vector<clsRSSItem*>& pairs) {
  std::vector<char> taken(storedItems.size(), 0);
  auto pairFirst = [&](int f, auto matches) {
    for (size_t s = 0; s < storedItems.size(); ++s) {
      if (taken[s] || !matches(*storedItems[s])) continue;
      taken[s] = 1;
      pairs[f] = storedItems[s];
      return;
    }
  };
  for (int f : freshItems) {
    std::string_view guid = guidOf(fresh.item(f));
    if (!guid.empty()) pairFirst(f, [&](const clsRSSItem& s) { return guidOf(s) == guid; });
  }
  for (int f : freshItems) {
    if (pairs[f]) continue;
    const clsRSSItem& item = fresh.item(f);
    std::string_view guid = guidOf(item);
    std::string_view title = trimBlanks(item.strTitle);
    pairFirst(f, [&](const clsRSSItem& s) {
      return (guid.empty() || guidOf(s).empty()) && trimBlanks(s.strTitle) == title;
    });
  }
  const clsRSSItem& only = fresh.item(freshItems.front());
  if (freshItems.size() == 1 && storedItems.size() == 1 && !pairs[freshItems.front()] &&
      !taken[0] && !only.strLink.empty() &&
      (guidOf(only).empty() || guidOf(*storedItems[0]).empty())) {
    pairs[freshItems.front()] = storedItems[0];
  }
}

// A news item as it enters the stored document: New, first seen now.
void addFresh(colRSSItems& items, const clsRSSItem& fresh, std::int64_t seenAt) {
  clsRSSItem& added = items.Add();
  added.copyContentFrom(fresh);
  added.firstSeen = seenAt;
}

// The news retention removed from the channel and that the fresh feed may
// still carry, as deleted stored items: paired like any stored item, so that
// the same rules decide whether the feed still carries one, and none comes
// back as new.
class RememberedItems {
 public:
  RememberedItems(const clsRSSChannel& stored, const FreshIndex& fresh,
                  std::vector<std::vector<clsRSSItem*>>& storedOfGroup) {
    for (const RememberedNews& news : stored.removedNews) {
      const int group = fresh.groupOf(news.link);
      if (group == FreshIndex::kNone) continue;  // gone from the feed
      clsRSSItem& item = items_.emplace_back();
      item.strLink = news.link;
      item.strGuid = news.guid;
      item.strTitle = news.title;
      item.intStatus = Deleted;
      storedOfGroup[static_cast<size_t>(group)].push_back(&item);
      news_.push_back(&news);
    }
  }
  // Those the feed still carries, given the pairs the merge made.
  std::vector<RememberedNews> stillCarried(const std::vector<clsRSSItem*>& pairs) const {
    std::unordered_map<const clsRSSItem*, const RememberedNews*> newsOf;
    size_t i = 0;
    for (const clsRSSItem& item : items_) newsOf.emplace(&item, news_[i++]);
    std::vector<RememberedNews> kept;
    for (const clsRSSItem* paired : pairs) {
      auto it = paired ? newsOf.find(paired) : newsOf.end();
      if (it != newsOf.end()) kept.push_back(*it->second);
    }
    return kept;
  }

 private:
  std::deque<clsRSSItem> items_;  // stays in place as it grows
  std::vector<const RememberedNews*> news_;
};

// Brings the fresh channel's items into a stored channel of the same title:
// each stored item that is not Deleted takes the content of the fresh item it
// is paired with when the date differs, and keeps its status, star and
// first-seen time; fresh items without a stored one are appended, in feed order.
bool mergeItems(clsRSSChannel& stored, const FreshIndex& fresh, std::int64_t seenAt) {
  std::vector<std::vector<clsRSSItem*>> storedOfGroup(static_cast<size_t>(fresh.groups()));
  const colRSSItems& items = stored.objColItems;
  const int count = items.Count();
  for (int pos = 1; pos <= count; ++pos) {
    if (pos + kItemDistance <= count) prefetchItem(*items.Item(pos + kItemDistance));
    if (pos + kLinkDistance <= count) prefetchLink(*items.Item(pos + kLinkDistance));
    clsRSSItem& item = *items.Item(pos);
    const int group = fresh.groupOf(item);
    if (group != FreshIndex::kNone) storedOfGroup[static_cast<size_t>(group)].push_back(&item);
  }
  // After the channel's own items, so that a news it holds is paired first.
  const RememberedItems remembered(stored, fresh, storedOfGroup);
  std::vector<clsRSSItem*> pairs(static_cast<size_t>(fresh.count()), nullptr);
  for (int g = 0; g < fresh.groups(); ++g) {
    if (!storedOfGroup[static_cast<size_t>(g)].empty())
      pairGroup(fresh, fresh.group(g), storedOfGroup[static_cast<size_t>(g)], pairs);
  }
  // A feed that lists nothing for once is taken as a passing fault, not as
  // having dropped every news.
  if (fresh.count() > 0) stored.removedNews = remembered.stillCarried(pairs);
  bool changed = false;
  for (int i = 0; i < fresh.count(); ++i) {
    clsRSSItem* match = pairs[static_cast<size_t>(i)];
    const clsRSSItem& item = fresh.item(i);
    if (!match) {
      addFresh(stored.objColItems, item, seenAt);
      changed = true;
    } else if (match->intStatus == Deleted) {
      continue;
    } else if (datesDiffer(*match, item)) {
      match->copyContentFrom(item);
      changed = true;
    } else if (match->enclosures.empty() && match->thumbnail.empty()) {
      // Stored before media were kept: it takes them, and is no news for it.
      match->enclosures = item.enclosures;
      match->thumbnail = item.thumbnail;
    }
  }
  return changed;
}

}  // namespace

bool clsRSS::Merge(const clsRSS& fresh, std::int64_t seenAt) {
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
      changed = mergeItems(stored, *index, seenAt) || changed;
    }
    if (!found) {
      clsRSSChannel& added = objColChannels.Add();
      added.copyFieldsFrom(freshChannel);
      for (const clsRSSItem& freshItem : freshChannel.objColItems)
        addFresh(added.objColItems, freshItem, seenAt);
      changed = true;
    }
  }
  return changed;
}

void clsRSS::markFirstSeen(std::int64_t seenAt) {
  for (clsRSSChannel& ch : objColChannels)
    for (clsRSSItem& item : ch.objColItems)
      if (item.firstSeen == 0) item.firstSeen = seenAt;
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

int clsRSS::markAllRead(const std::function<bool(const clsRSSItem&)>& only) {
  int changed = 0;
  for (clsRSSChannel& ch : objColChannels) {
    for (clsRSSItem& item : ch.objColItems) {
      if (item.intStatus != New || (only && !only(item))) continue;
      item.intStatus = Read;
      ++changed;
    }
  }
  return changed;
}

}  // namespace zp
