/*
 * Names and keys the three smart folders, decides which news each one lists, and counts the
 * starred news and today's unread news across channels. A news counts as today's by the later of
 * its parsed date and its first sighting, compared with the local midnight from startOfLocalDay.
 * countSmartFolders prefers each channel's side file, with its starred count and recent-news list.
 * It loads the cache file only when that side file is missing, stale or incomplete, and refreshes
 * the side file as it goes.
 */
#include "project/SmartFolders.h"

#include <ctime>
#include <set>

#include "base/FileHelpers.h"
#include "feed/NewsDate.h"
#include "feed/clsRSS.h"
#include "project/ChannelState.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// Keys of project items are "RSS" and a number; these never are.
constexpr std::string_view kKeyPrefix = "smart:";

// The later of the news's date and its first sight; 0 when neither is known.
std::int64_t latestInstant(const clsRSSItem& news) {
  // An unparsable or absent date counts as 0, so firstSeen alone decides; when both are 0 the
  // result is 0.
  const std::int64_t dated = parseNewsDate(news.strPubDate).value_or(0);
  return std::max(dated, news.firstSeen);
}

}  // namespace

std::string_view smartFolderName(SmartFolder folder) {
  switch (folder) {
    case SmartFolder::unread:
      return "unread";
    case SmartFolder::starred:
      return "starred";
    case SmartFolder::today:
      return "today";
  }
  return {};
}

std::string smartFolderKey(SmartFolder folder) {
  return std::string(kKeyPrefix) + std::string(smartFolderName(folder));
}

std::optional<SmartFolder> smartFolderOf(std::string_view key) {
  for (SmartFolder folder : kSmartFolders)
    if (key == smartFolderKey(folder)) return folder;
  return std::nullopt;
}

std::int64_t startOfLocalDay(std::int64_t now) {
  const std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  // localtime_r fills the local calendar fields, and mktime turns the zeroed time back into
  // seconds, so 15:20 local on some day gives that day's 00:00.
  localtime_r(&t, &local);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  local.tm_isdst = -1;  // the day may have begun in another offset
  return static_cast<std::int64_t>(std::mktime(&local));
}

bool isNewsOfToday(const clsRSSItem& news, std::int64_t todayStart) {
  return latestInstant(news) >= todayStart;
}

bool smartFolderHolds(SmartFolder folder, int status, bool starred, std::int64_t latest,
                      std::int64_t todayStart) {
  // A deleted news leaves every folder, even when it is starred or new.
  if (status == Deleted) return false;
  switch (folder) {
    case SmartFolder::unread:
      return status == New;
    case SmartFolder::starred:
      return starred;
    case SmartFolder::today:
      return latest >= todayStart;
  }
  return false;
}

bool smartFolderHolds(SmartFolder folder, const clsRSSItem& news, std::int64_t todayStart) {
  // Only today's list needs the date read.
  const std::int64_t latest = folder == SmartFolder::today ? latestInstant(news) : 0;
  return smartFolderHolds(folder, news.intStatus, news.starred, latest, todayStart);
}

std::vector<RecentNews> recentNewsOf(const clsRSS& document, std::int64_t now) {
  // A news is kept when its latest instant is at or after now minus 172800 seconds; one of exactly
  // that age is still kept.
  constexpr std::int64_t kTwoDays = 2 * 24 * 3600;
  std::vector<RecentNews> recent;
  for (const clsRSSChannel& ch : document.objColChannels)
    for (const clsRSSItem& it : ch.objColItems)
      if (it.intStatus != Deleted)
        if (const std::int64_t at = latestInstant(it); at >= now - kTwoDays)
          recent.push_back({at, it.intStatus == New});
  return recent;
}

int countStarred(const clsRSS& document) {
  int n = 0;
  for (const clsRSSChannel& ch : document.objColChannels)
    for (const clsRSSItem& it : ch.objColItems) n += it.intStatus != Deleted && it.starred;
  return n;
}

SmartCounts countSmartFolders(const std::vector<ChannelParticulars>& channels,
                              std::int64_t todayStart) {
  SmartCounts counts;
  std::set<std::string> addresses;
  for (const ChannelParticulars& channel : channels) {
    if (!addresses.insert(channel.url).second) continue;  // its news are counted
    clsItem item;
    channelItemOf(channel, item);
    std::optional<ChannelState> state = item.readState();
    // The side file serves only when it exists, describes the cache file as it is now, has a
    // starred count not below zero and has a recent list.
    if (!state || !state->describes(item.localPath()) || state->starred < 0 || !state->recent) {
      // A channel whose cache file is missing or fails to load adds nothing.
      if (!fileExists(item.localPath()) || !item.Load(false)) continue;
      item.storeCounts();  // the next count reads the side file
      counts.starred += countStarred(item.objRSS);
      for (const clsRSSChannel& ch : item.objRSS.objColChannels)
        for (const clsRSSItem& it : ch.objColItems)
          counts.todayUnread += it.intStatus == New && isNewsOfToday(it, todayStart);
      continue;
    }
    counts.starred += state->starred;
    // This applies the same test as isNewsOfToday to the latest instants the side file kept.
    for (const RecentNews& news : *state->recent)
      counts.todayUnread += news.isNew && news.at >= todayStart;
  }
  return counts;
}

}  // namespace zp
