#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "feed/NewsListView.h"
#include "feed/colRSSChannels.h"

namespace zp {

class NewsListView;
struct NewsPageLabels;

// One feed document: the in-memory form of a channel's feed or cache file.
class clsRSS {
 public:
  colRSSChannels objColChannels;

  void Clear() { objColChannels.Clear(); }

  // Documents are read into it by readFeed (feed/FeedReader.h).

  // Merges a fresh feed document in: matching items take the new content
  // when their date changed and keep their status, star and first-seen time,
  // Deleted items stay untouched, new items and channels are appended as New,
  // first seen at seenAt (seconds since 1970 UTC). A news retention removed
  // (clsRSSChannel::removedNews) is not added again while the feed carries
  // it; once a merge finds the feed without it, it is forgotten. True when
  // anything was added or updated. Costs about O(stored + fresh).
  bool Merge(const clsRSS& fresh, std::int64_t seenAt);
  // Gives every item whose first-seen time is unknown seenAt: a document
  // fetched for the first time, stored as it is.
  void markFirstSeen(std::int64_t seenAt);

  // Number of New items in all channels.
  int32_t countNewItems() const;
  // Marks Read every item that is not Deleted and whose link, with blanks at
  // the ends removed and upper-cased, equals strURL (already in that form).
  // True when any item matched.
  bool markReadRSS(std::string_view strURL);
  // Marks Read every New item; Deleted items stay. The number that changed.
  int markAllRead(const std::function<bool(const clsRSSItem&)>& only = nullptr);

  // Line 3 of the cache file, the channel blocks and "</rss>" (no final line end).
  std::string getXML() const;
  // getXML appended to out, which is made large enough for it first: a
  // large document's text is built without being copied as it grows.
  void appendXML(std::string& out) const;
  // The channel banners and item blocks of the news page for the selection key.
  // Throws std::out_of_range for a selection key of exactly two parts.
  void writeHTML(std::ostream& out, std::string_view strKey, const NewsPageLabels& labels) const;
  // Adds one row per item that is not Deleted to the list, keyed with news
  // keys of strKeyItem. A row's caption and text are newsRowTexts of the
  // title and the description (the content when the description is empty),
  // untitled the caption of a news with neither; its date is the feed's when
  // it reads as one, else empty. New rows get imgNew, bold caption and red
  // colour, the others imgRead. Does not clear the list. Always true.
  bool loadList(std::string_view strKeyItem, NewsListView& lsmRSS, int imgNew, int imgRead,
                std::string_view untitled) const;
  // The rows loadList shows, without a view; on any thread. keep, when
  // given, chooses which of those news are listed.
  std::vector<NewsListRow> listRows(
      std::string_view strKeyItem, int imgNew, int imgRead, std::string_view untitled,
      const std::function<bool(const clsRSSItem&)>& keep = nullptr) const;
};

}  // namespace zp
