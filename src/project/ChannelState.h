#pragma once
// What the program keeps about a channel beside its news: the side file
// RSS/<LocalFile>.state, written atomically after the cache file, as JSON:
//
//   {
//     "cache":        {"size": 52311, "mtime": 1765792800123456789},
//     "failure":      "http",            // the last load's or refresh's outcome,
//     "detail":       404,               //   as Status (failureName)
//     "text":         "...",             //   libcurl's or libxml2's own words
//     "etag":         "\"abc\"",         // validators of the cached copy
//     "lastModified": "Mon, 14 Dec 2026 10:00:00 GMT",
//     "newCount":     3,                 // news that are New, and all news not
//     "count":        120,               //   Deleted (-1: unknown)
//     "icon":         {"checked": 1765792800, "found": true},
//     "starred":      2,                 // news starred (-1: unknown)
//     "recent":       [[1765792800, 1]], // news that may be today's: the later
//                                        //   of date and first sight, unread
//     "page":         [...]              // what the folder's page shows of it
//   }
//
// "page" (always last, so that a reader that does not want it stops there)
// holds per channel of the cache file its banner's fields, the news its
// folder's page shows (feed/NewsPage.h: excerptOf) and the number left out:
//   [{"channel": {"strTitle": ..., "image": {...}}, "items": [{..., "intStatus": 0}],
//     "more": 480}]
// Only texts that are not empty are written.
//
// "cache" is the size and modification time of the cache file the rest
// describes (size -1: there was none). The file is trusted only while they
// still match: a cache file changed behind its back makes the counts and
// validators unknown, though the last outcome still stands. "icon" is the
// last look for the site's icon (seconds since 1970; 0 or no "icon": never
// looked) and whether it was found and kept beside the cache file; older
// files without it read as never looked.
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "feed/NewsPage.h"
#include "project/SmartFolders.h"

namespace zp {

// A file's size and modification time; size -1 when it does not exist.
struct FileStamp {
  long long size = -1;
  long long mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
  static FileStamp of(const std::string& path);
};

struct ChannelState {
  FileStamp cache;
  Status last;
  std::string etag;
  std::string lastModified;
  int newCount = -1;
  int count = -1;
  long long iconChecked = 0;
  bool iconFound = false;
  int starred = -1;
  // What the "Today" count needs (project/SmartFolders.h); none when unknown.
  std::optional<std::vector<RecentNews>> recent;
  // What the folder's page shows of the cache file; none when unknown.
  std::optional<std::vector<ChannelExcerpt>> page;

  // The state as the file at path says, nullopt when there is none or it
  // cannot be read. The page is read only when asked for: it is most of
  // the file, and the counts are asked for far more often.
  static std::optional<ChannelState> read(const std::string& path, bool withPage = false);
  // Replaces the file atomically; on failure the old file is unchanged.
  Status write(const std::string& path) const;
  // True when it describes the cache file at cachePath as it is now.
  bool describes(const std::string& cachePath) const { return FileStamp::of(cachePath) == cache; }
};

}  // namespace zp
