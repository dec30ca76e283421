#pragma once
// Retention as the project applies it: the limits of the settings, those a
// channel sets for itself, and the pass over the channels' cache files made
// once at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "feed/Retention.h"

namespace zp {

struct ChannelParticulars;
struct Settings;

// A channel's own limits; each one it has none of follows the settings.
// 0 is a limit of its own too: that channel keeps everything.
struct ChannelRetention {
  std::optional<int> keepNews;
  std::optional<int> keepDays;

  bool followsSettings() const { return !keepNews && !keepDays; }
  bool operator==(const ChannelRetention&) const = default;
};

// The largest values a channel's own limits take, as the settings' own.
inline constexpr int kMaxKeepNews = 10'000'000;
inline constexpr int kMaxKeepDays = 100'000;

// The limits of the settings, which every merge from now on applies to the
// channels without their own; safe on any thread. The window and the command
// line pass them on start and the window again whenever the settings change.
void setRetentionSettings(const Settings& settings);
RetentionLimits retentionSettings();
// What applies to a channel with these limits of its own.
RetentionLimits retentionLimitsOf(const ChannelRetention& own);

// A limit as the project file holds it: a whole number in range, else none.
std::optional<int> retentionValueOf(std::string_view text, int max);

// One channel whose cache file the start-up pass thinned.
struct ChannelTrimmed {
  std::string key;
  int removed = 0;
};

// Applies the limits to each channel's cache file, as a merge would, and
// rewrites the files that lost news (their side files and row caches
// follow); for a worker thread, on items of its own. Channels without limits
// or without a cache file are not read. Those that lost news, in order.
std::vector<ChannelTrimmed> trimChannels(const std::vector<ChannelParticulars>& channels,
                                         std::int64_t now);

}  // namespace zp
