#pragma once
// How many news a channel keeps, and for how long: what falls outside the
// limits is taken out of the document, and its identity kept so that the
// next merge does not bring it back as new.
#include <cstdint>
#include <vector>

namespace zp {

class clsRSS;
class colRSSItems;

struct RetentionLimits {
  int keepNews = 0;           // at most this many news per channel; 0: no limit
  int keepDays = 0;           // only news of the last this many days; 0: no limit
  bool removeUnread = false;  // unread news may go too; starred ones never do

  bool any() const { return keepNews > 0 || keepDays > 0; }
  bool operator==(const RetentionLimits&) const = default;
};

// By 0-based position, which news of a channel the limits remove at now
// (seconds since 1970 UTC). A news's age is its date when it reads as one,
// else when it was first seen; one of unknown age is never too old, and
// ranks oldest for the count. Only news not deleted count towards keepNews;
// deleted ones are removed whenever a limit is on (their identity is all
// that keeps them away). Starred news stay always, unread ones unless
// removeUnread, even past the limits.
std::vector<bool> newsBeyondLimits(const colRSSItems& items, const RetentionLimits& limits,
                                   std::int64_t now);

// Removes from every channel of the document the news beyond the limits,
// remembering each one's identity (RememberedNews), and numbers the rest
// as reading the document back would. The number of news removed.
int applyRetention(clsRSS& document, const RetentionLimits& limits, std::int64_t now);

}  // namespace zp
