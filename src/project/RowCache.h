#pragma once
// The row cache RSS/<LocalFile>.rows: what a folder's news list shows of every
// news of a channel's cache file, so that the list reads neither the cache
// file nor the HTML of its news. The format is described in RowCache.cpp.
//
// It is trusted only while it describes the cache file as it is now (its
// size and modification time) and reads whole; otherwise the cache file is
// read, so a row cache that is lost, stale or damaged costs time, never a
// wrong read state.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "feed/NewsListView.h"
#include "project/ChannelState.h"

namespace zp {

class clsRSS;

// One news of a row cache.
struct CachedNews {
  // Its row without key, source, picture and colour; an empty caption stands
  // for the list's own word for a news with neither title nor text.
  NewsListRow row;
  std::string channelKey, itemKey;  // of the channel and the news in the document
  int status = New;
  std::int64_t firstSeen = 0;
  bool dated = false;        // row.instant is the news's date, not its first sight
  std::uint64_t source = 0;  // a check of what the row was made of

  // The later of its date and its first sight, as "Today" asks.
  std::int64_t latest() const;
};

// Every news of the document, deleted ones too, in document order.
std::vector<CachedNews> cachedNewsOf(const clsRSS& document);

// Replaces the row cache at path with news, for the cache file at stamp.
Status writeRowCache(const std::string& path, const std::vector<CachedNews>& news,
                     const FileStamp& stamp);

// Replaces the row cache at path with the document's news, for the cache file
// at stamp. The row of a news that the row cache there holds at the same
// place, made of the same texts, is taken from it rather than made again.
Status updateRowCache(const std::string& path, const clsRSS& document, const FileStamp& stamp);

// Rewrites only the read states and stars of the row cache at path, from
// document, when it describes the cache file at was and holds the same news as
// the document (as many, with the same keys): it then describes the cache
// file at now. False, when it does not or cannot be written.
bool rewriteRowCacheMarks(const std::string& path, const clsRSS& document, const FileStamp& was,
                          const FileStamp& now);

// Whether the row cache at path says it describes the cache file at stamp
// (its head only: whether the rest reads is not looked at).
bool rowCacheDescribes(const std::string& path, const FileStamp& stamp);

// The news of the row cache at path that keep accepts (all when none), when
// it describes the cache file at cachePath as it is now and reads whole;
// none otherwise. keep sees a news before its texts are read: its status,
// star, first sight and instant.
std::optional<std::vector<CachedNews>> readRowCache(
    const std::string& path, const std::string& cachePath,
    const std::function<bool(const CachedNews&)>& keep = nullptr);

// The list's row of a news of the row cache of the project item itemKey,
// taken from news: untitled is the caption of a news with neither title nor
// text, the pictures those of a new and of a read news.
NewsListRow listedRowOf(CachedNews&& news, std::string_view itemKey, std::string_view untitled,
                        int newPicture, int readPicture);

}  // namespace zp
