/*
 * Decides which news of each channel fall outside the retention limits and removes them.
 * newsBeyondLimits marks deleted and too-old news, then those past the newest keepNews, then
 * unmarks protected ones; applyRetention removes the marked news, keeps each one's link, guid and
 * title in removedNews, and renumbers the rest.
 */
#include "feed/Retention.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "feed/NewsDate.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// The minimum value ranks a news of unknown age below every dated one in the newest-first order,
// and the day limit skips it.
constexpr std::int64_t kUnknownAge = std::numeric_limits<std::int64_t>::min();

std::int64_t instantOf(const clsRSSItem& item) {
  std::optional<std::int64_t> firstSeen;
  // A firstSeen of 0 means it was never recorded.
  if (item.firstSeen != 0) firstSeen = item.firstSeen;
  return newsSortInstant(item.strPubDate, firstSeen).value_or(kUnknownAge);
}

bool isKept(const clsRSSItem& item, const RetentionLimits& limits) {
  return item.starred || (item.intStatus == New && !limits.removeUnread);
}

}  // namespace

std::vector<bool> newsBeyondLimits(const colRSSItems& items, const RetentionLimits& limits,
                                   std::int64_t now) {
  std::vector<bool> beyond(static_cast<size_t>(items.Count()), false);
  if (!limits.any()) return beyond;
  // The news not deleted, newest first; the later in the document of two of
  // one instant counts as the newer, as it came later.
  std::vector<std::pair<std::int64_t, int>> listed;
  listed.reserve(beyond.size());
  // E.g. keepDays 7 at now 1000000 gives oldest 395200; a news dated 395199 is beyond.
  const std::int64_t oldest = limits.keepDays > 0 ? now - limits.keepDays * kSecondsPerDay : 0;
  int position = 0;
  for (const clsRSSItem& item : items) {
    const int at = position++;
    if (item.intStatus == Deleted) {
      // Deleted news are not listed, so they take no keepNews place; a starred one stays.
      beyond[static_cast<size_t>(at)] = !item.starred;
      continue;
    }
    const std::int64_t instant = instantOf(item);
    if (limits.keepDays > 0 && instant != kUnknownAge && instant < oldest)
      beyond[static_cast<size_t>(at)] = true;
    listed.emplace_back(instant, at);
  }
  const size_t keep = static_cast<size_t>(limits.keepNews);
  if (limits.keepNews > 0 && listed.size() > keep) {
    // Pairs compare by instant, then by position, so of equal instants the later one ranks newer;
    // the newest keep pairs end up before index keep, in no order.
    auto newer = [](const auto& a, const auto& b) { return a > b; };
    std::nth_element(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(keep),
                     listed.end(), newer);
    for (size_t i = keep; i < listed.size(); ++i)
      beyond[static_cast<size_t>(listed[i].second)] = true;
  }
  position = 0;
  for (const clsRSSItem& item : items) {
    const size_t at = static_cast<size_t>(position++);
    // Protected news are unmarked after the count, so they still use keepNews places and can leave
    // more than keepNews listed.
    if (beyond[at] && item.intStatus != Deleted && isKept(item, limits)) beyond[at] = false;
  }
  return beyond;
}

int applyRetention(clsRSS& document, const RetentionLimits& limits, std::int64_t now) {
  int removed = 0;
  for (clsRSSChannel& channel : document.objColChannels) {
    const std::vector<bool> beyond = newsBeyondLimits(channel.objColItems, limits, now);
    if (std::find(beyond.begin(), beyond.end(), true) == beyond.end()) continue;
    const int count = channel.objColItems.removeIf([&](const clsRSSItem& item, int position) {
      // removeIf's position is taken as 1-based here, as position - 1 indexes beyond.
      if (!beyond[static_cast<size_t>(position - 1)]) return false;
      channel.removedNews.push_back({item.strLink, item.strGuid, item.strTitle});
      return true;
    });
    channel.objColItems.renumber();
    removed += count;
  }
  return removed;
}

}  // namespace zp
