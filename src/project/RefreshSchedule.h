#pragma once
// When each channel is refreshed next. Every channel once per interval: the
// user's (or the channel's own, or never automatically), lengthened to what
// the feed asks for (ttl, sy:updatePeriod/updateFrequency, the answer's
// Cache-Control max-age), and at most a day. A failed refresh is tried again
// after 5 minutes, then after twice as long each time, at most a day later;
// a 429 or 503 answer is not asked again before its Retry-After. A channel
// never refreshed is due at once.
//
// Plain and clock-free: the caller says what time it is. The window asks
// due(now) at every tick and hands those channels to the refresh engine.
//
// What must outlive the run goes to Data/schedule.json (toJson, restore),
// by channel address, times in seconds since 1970 UTC (0: none):
//
//   {"channels": {"https://example.org/feed.xml":
//      {"last": 1765792800,     // the last refresh ended, well or not
//       "base": 1765792790,     // the last good refresh began: the interval counts from here
//       "failures": 0,          // failed refreshes since the last good one
//       "retryAt": 0,           // while failures > 0: when to try again
//       "feedMinutes": 60,      // the feed's own ttl / sy: interval (0: none)
//       "maxAge": 300}}}        // the last answer's Cache-Control max-age, seconds
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "project/ChannelRefresh.h"
#include "retrieval/HttpFreshness.h"

namespace zp {

// A channel as the schedule knows it.
struct ScheduledChannel {
  std::string key;
  std::string address;
  int refreshMinutes = 0;  // clsItem::refreshMinutes
};

class colItems;

// Every channel at or below items, in tree order, as the schedule knows them.
std::vector<ScheduledChannel> scheduledChannels(const colItems& items);

class RefreshSchedule {
 public:
  using Time = WallClock::time_point;

  static constexpr std::chrono::minutes kLongest{24 * 60};
  static constexpr std::chrono::minutes kFirstRetry{5};

  // The user's interval, for channels without one of their own; from now on.
  void setDefaultInterval(std::chrono::minutes interval);
  std::chrono::minutes defaultInterval() const { return defaultInterval_; }

  // The project's channels now: new ones are taken in (with what the file
  // kept for their address), gone ones dropped, changed settings applied.
  // A channel whose address changed starts afresh.
  void sync(const std::vector<ScheduledChannel>& channels);
  // What a former run kept (toJson's text); applies to the channels not
  // refreshed in this run yet, and to those that come later.
  Status restore(const std::string& json);
  std::string toJson() const;

  // The channel was handed over for a refresh now: a good refresh counts its
  // interval from here, however long it waited for its turn.
  void started(const std::string& key, Time now);
  // The refresh of outcome.key ended now.
  void refreshed(const RefreshOutcome& outcome, Time now);

  // The channels due by now, the longest overdue first.
  std::vector<std::string> due(Time now) const;
  // When the channel is due next (now or earlier: due); none when it is
  // refreshed only when asked (or unknown).
  std::optional<Time> nextDue(const std::string& key, Time now) const;
  // When its last refresh ended; none when it has not been refreshed.
  std::optional<Time> lastRefresh(const std::string& key) const;
  bool knows(const std::string& key) const { return entries_.count(key) > 0; }
  // The interval the channel is refreshed at now; none: never automatically.
  std::optional<std::chrono::minutes> interval(const std::string& key) const;

 private:
  struct Record {
    std::optional<Time> last;
    std::optional<Time> base;
    int failures = 0;
    std::optional<Time> retryAt;
    int feedMinutes = 0;
    long long maxAgeSeconds = 0;
  };
  struct Entry {
    std::string address;
    int refreshMinutes = 0;
    Record record;
    bool refreshedHere = false;  // since this run began
    std::optional<Time> startedAt;
  };

  std::optional<std::chrono::minutes> intervalOf(const Entry& entry) const;
  std::optional<Time> nextOf(const Entry& entry, Time now) const;
  Record restoredFor(const std::string& address) const;

  std::chrono::minutes defaultInterval_{30};
  std::map<std::string, Entry> entries_;    // by channel key
  std::map<std::string, Record> restored_;  // by address, as the file had them
};

}  // namespace zp
