#pragma once
// The three lists at the top of the tree that are not part of the project:
// every unread news, the starred ones and today's, across all channels. They
// are keyed like items, with keys no project item has, and counted from the
// channels' side files, which keep what the counts need.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/ChannelRefresh.h"

namespace zp {

class clsRSS;
class clsRSSItem;

enum class SmartFolder { unread, starred, today };
inline constexpr SmartFolder kSmartFolders[] = {SmartFolder::unread, SmartFolder::starred,
                                                SmartFolder::today};

std::string smartFolderKey(SmartFolder folder);
// The smart folder a key stands for; none for any other key.
std::optional<SmartFolder> smartFolderOf(std::string_view key);
// The name kept in the settings ("unread", "starred", "today").
std::string_view smartFolderName(SmartFolder folder);

// The local midnight that began the day of now (seconds since 1970).
std::int64_t startOfLocalDay(std::int64_t now);

// A news of today: dated or first seen at or after todayStart.
bool isNewsOfToday(const clsRSSItem& news, std::int64_t todayStart);
// Whether the smart folder lists the news.
bool smartFolderHolds(SmartFolder folder, const clsRSSItem& news, std::int64_t todayStart);
// The same for a news known by its status, its star and latest, the later of
// its date and its first sight (0 when neither is known).
bool smartFolderHolds(SmartFolder folder, int status, bool starred, std::int64_t latest,
                      std::int64_t todayStart);

// What a side file keeps of a news that may be today's, at any later time:
// the later of its date and its first sight, and whether it is unread.
struct RecentNews {
  std::int64_t at = 0;
  bool isNew = false;
  bool operator==(const RecentNews&) const = default;
};
// The news of the document that may be of today at any time after now: seen
// or dated in the last two days or later (a day starts at most a day before now).
std::vector<RecentNews> recentNewsOf(const clsRSS& document, std::int64_t now);
int countStarred(const clsRSS& document);

struct SmartCounts {
  int starred = 0;
  int todayUnread = 0;
};
// The starred news and the unread news of today of the channels, each address
// once: from their side files while those describe the cache files, else from
// the cache files (whose side files are then written). On any thread.
SmartCounts countSmartFolders(const std::vector<ChannelParticulars>& channels,
                              std::int64_t todayStart);

}  // namespace zp
