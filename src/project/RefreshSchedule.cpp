/*
 * Works out when each project channel is refreshed next, and keeps that schedule between runs.
 * sync builds entries_ by channel key from scheduledChannels' list. restore fills restored_ by
 * address from a former run's JSON. started and refreshed update an entry's Record as refreshes
 * run. due, nextDue and interval read those records through intervalOf and nextOf, and toJson
 * writes them back by address, so a schedule survives a channel's key changing but not its
 * address.
 */
#include "project/RefreshSchedule.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "project/clsItem.h"

namespace zp {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;
using Time = RefreshSchedule::Time;

// A server's Retry-After is obeyed up to a week: a date far off is a broken
// clock rather than a wish never to be asked again.
constexpr auto kLongestRetryAfter = std::chrono::hours(7 * 24);
// Past this many failures the wait is a day anyway.
constexpr int kMostFailures = 30;

// Doubles from kFirstRetry per failure: 1 gives 5 min, 2 gives 10, 9 gives 1280, and 10 or more
// gives the 1440 cap. The loop stops at the cap, so 30 failures cannot overflow; 0 or fewer gives
// 5 min.
minutes backOff(int failures) {
  minutes wait = RefreshSchedule::kFirstRetry;
  for (int i = 1; i < failures && wait < RefreshSchedule::kLongest; ++i) wait *= 2;
  return std::min(wait, RefreshSchedule::kLongest);
}

// Only HTTP 429 and 503 answers have their Retry-After honoured; other failures just back off.
bool asksToWait(const Status& status) {
  return status.failure() == Failure::httpStatus &&
         (status.detail() == 429 || status.detail() == 503);
}

// An absent time is written as 0, and timeOf reads 0 or less back as absent, so the pair
// round-trips.
long long secondsOf(const std::optional<Time>& t) {
  return t ? std::chrono::duration_cast<seconds>(t->time_since_epoch()).count() : 0;
}

std::optional<Time> timeOf(long long secondsSince1970) {
  if (secondsSince1970 <= 0) return std::nullopt;
  return Time(seconds(secondsSince1970));
}

// Descends through folders in tree order; items that are neither folder nor channel are skipped.
void collect(const colItems& items, std::vector<ScheduledChannel>& out) {
  for (const clsItem& item : items) {
    if (item.intType == kFolder)
      collect(item.objColItems, out);
    else if (item.intType == kChannel)
      out.push_back({item.strKey, item.strURL, item.refreshMinutes});
  }
}

}  // namespace

std::vector<ScheduledChannel> scheduledChannels(const colItems& items) {
  std::vector<ScheduledChannel> out;
  collect(items, out);
  return out;
}

void RefreshSchedule::setDefaultInterval(minutes interval) {
  // Clamped so 0 becomes 1 minute and anything past a day becomes 1440.
  defaultInterval_ = std::clamp(interval, minutes(1), kLongest);
}

RefreshSchedule::Record RefreshSchedule::restoredFor(const std::string& address) const {
  auto it = restored_.find(address);
  return it == restored_.end() ? Record{} : it->second;
}

// Builds a fresh map and swaps it in, so channels missing from the list are dropped. An entry's
// record survives only when both its key and its address match; otherwise it starts from what the
// file kept for the new address.
void RefreshSchedule::sync(const std::vector<ScheduledChannel>& channels) {
  std::map<std::string, Entry> now;
  for (const ScheduledChannel& channel : channels) {
    Entry entry;
    if (auto it = entries_.find(channel.key);
        it != entries_.end() && it->second.address == channel.address) {
      entry = std::move(it->second);
    } else {
      entry.address = channel.address;
      entry.record = restoredFor(channel.address);
    }
    entry.refreshMinutes = channel.refreshMinutes;
    now.insert_or_assign(channel.key, std::move(entry));
  }
  entries_.swap(now);
}

Status RefreshSchedule::restore(const std::string& text) {
  // Parsed without exceptions: bad text yields a discarded value, which fails is_object.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return {Failure::notWellFormed, 0, "schedule"};
  const auto channels = j.find("channels");
  if (channels == j.end() || !channels->is_object()) return {Failure::contentError, 0, "schedule"};
  try {
    // A missing field takes its default, but a field of the wrong type makes value() throw.
    // Records stored before that throw remain in restored_.
    for (const auto& [address, r] : channels->items()) {
      Record record;
      record.last = timeOf(r.value("last", 0LL));
      record.base = timeOf(r.value("base", 0LL));
      record.failures = std::clamp(r.value("failures", 0), 0, kMostFailures);
      record.retryAt = timeOf(r.value("retryAt", 0LL));
      record.feedMinutes = std::max(0, r.value("feedMinutes", 0));
      record.maxAgeSeconds = std::max(0LL, r.value("maxAge", 0LL));
      restored_.insert_or_assign(address, record);
    }
  } catch (const nlohmann::json::exception& e) {
    return {Failure::contentError, 0, e.what()};  // a value of the wrong type
  }
  // Entries already refreshed in this run keep their newer in-run record.
  for (auto& [key, entry] : entries_)
    if (!entry.refreshedHere) entry.record = restoredFor(entry.address);
  return Status::ok();
}

std::string RefreshSchedule::toJson() const {
  nlohmann::ordered_json channels = nlohmann::ordered_json::object();
  for (const auto& [key, entry] : entries_) {
    const Record& r = entry.record;
    // Channels never refreshed are left out; two keys sharing an address write one record, the
    // later key's.
    if (!r.last && !r.base) continue;  // nothing to remember
    channels[entry.address] = {{"last", secondsOf(r.last)},    {"base", secondsOf(r.base)},
                               {"failures", r.failures},       {"retryAt", secondsOf(r.retryAt)},
                               {"feedMinutes", r.feedMinutes}, {"maxAge", r.maxAgeSeconds}};
  }
  return nlohmann::ordered_json{{"channels", std::move(channels)}}.dump(1) + "\n";
}

void RefreshSchedule::started(const std::string& key, Time now) {
  if (auto it = entries_.find(key); it != entries_.end()) it->second.startedAt = now;
}

void RefreshSchedule::refreshed(const RefreshOutcome& outcome, Time now) {
  auto it = entries_.find(outcome.key);
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  Record& r = entry.record;
  // Falls back to now when started was not called or its time lies after now, as when the clock
  // went back.
  const Time began = entry.startedAt && *entry.startedAt <= now ? *entry.startedAt : now;
  entry.startedAt.reset();
  entry.refreshedHere = true;
  r.last = now;
  if (outcome.status) {
    r.failures = 0;
    r.retryAt.reset();
    r.base = began;
    // A negative feedMinutes means the answer carried none, such as a 304, so the old value stays.
    if (outcome.feedMinutes >= 0) r.feedMinutes = outcome.feedMinutes;  // a 304 keeps it
    const std::optional<seconds> maxAge = maxAgeOf(outcome.cacheControl);
    r.maxAgeSeconds = maxAge ? maxAge->count() : 0;
    return;
  }
  // A failure moves last but not base, so the interval still counts from the last good refresh.
  r.failures = std::min(r.failures + 1, kMostFailures);
  Time retry = now + backOff(r.failures);
  if (asksToWait(outcome.status)) {
    if (std::optional<Time> after = retryAfterOf(outcome.retryAfter, now))
      retry = std::max(retry, std::min(*after, now + kLongestRetryAfter));
  }
  r.retryAt = retry;
}

std::optional<minutes> RefreshSchedule::intervalOf(const Entry& entry) const {
  if (entry.refreshMinutes == clsItem::kRefreshNever) return std::nullopt;
  const minutes own = entry.refreshMinutes > 0 ? minutes(entry.refreshMinutes) : defaultInterval_;
  // Cache-Control in whole minutes, rounded up: never sooner than it asks.
  const minutes maxAge((entry.record.maxAgeSeconds + 59) / 60);
  const minutes feed = std::max(minutes(entry.record.feedMinutes), maxAge);
  // Example: own 30 and feed 60 gives 60; a max-age of 3000 minutes is cut to 1440.
  return std::min(std::max(own, feed), kLongest);
}

std::optional<Time> RefreshSchedule::nextOf(const Entry& entry, Time now) const {
  const std::optional<minutes> every = intervalOf(entry);
  if (!every) return std::nullopt;
  const Record& r = entry.record;
  // While failing, the retry time replaces the interval.
  if (r.failures > 0 && r.retryAt) return r.retryAt;
  if (!r.base) return now;  // never refreshed: due at once
  return *r.base + *every;
}

std::vector<std::string> RefreshSchedule::due(Time now) const {
  // Holds pointers to the map's keys, which stay valid because this const method changes nothing.
  std::vector<std::pair<Time, const std::string*>> due;
  for (const auto& [key, entry] : entries_) {
    const std::optional<Time> next = nextOf(entry, now);
    if (next && *next <= now) due.emplace_back(*next, &key);
  }
  // Earliest due time first; equal times fall back to key order, so the order is stable.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  });
  std::vector<std::string> keys;
  keys.reserve(due.size());
  for (const auto& [next, key] : due) keys.push_back(*key);
  return keys;
}

std::optional<Time> RefreshSchedule::nextDue(const std::string& key, Time now) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? std::nullopt : nextOf(it->second, now);
}

std::optional<Time> RefreshSchedule::lastRefresh(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? std::nullopt : it->second.record.last;
}

std::optional<minutes> RefreshSchedule::interval(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? std::nullopt : intervalOf(it->second);
}

}  // namespace zp
