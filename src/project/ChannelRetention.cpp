/*
 * Keeps the settings' retention limits in one process-wide value behind a mutex, merges them with
 * a channel's own limits, and thins each channel's cache file with the merged result.
 * setRetentionSettings replaces the shared value and retentionSettings copies it under the same
 * lock, so retentionLimitsOf sees whatever was set last.
 */
#include "project/ChannelRetention.h"

#include <charconv>
#include <mutex>

#include "base/TextEncoding.h"
#include "project/ChannelRefresh.h"
#include "project/Settings.h"
#include "project/clsItem.h"

namespace zp {
namespace {

std::mutex& settingsMutex() {
  static std::mutex m;
  return m;
}

RetentionLimits& settingsLimits() {
  static RetentionLimits limits;
  return limits;
}

}  // namespace

void setRetentionSettings(const Settings& settings) {
  std::lock_guard lock(settingsMutex());
  settingsLimits() = {settings.keepNews, settings.keepDays, settings.removeUnread};
}

RetentionLimits retentionSettings() {
  std::lock_guard lock(settingsMutex());
  return settingsLimits();
}

RetentionLimits retentionLimitsOf(const ChannelRetention& own) {
  RetentionLimits limits = retentionSettings();
  // Only an empty optional falls through to the settings; an own limit of 0 still replaces them.
  if (own.keepNews) limits.keepNews = *own.keepNews;
  if (own.keepDays) limits.keepDays = *own.keepDays;
  return limits;
}

std::optional<int> retentionValueOf(std::string_view text, int max) {
  text = trimBlanks(text);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12 " trims to "12" and reads 12; "12x" stops before 'x' and reads as none, as do negatives
  // and values above max.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
    return std::nullopt;
  return value;
}

std::vector<ChannelTrimmed> trimChannels(const std::vector<ChannelParticulars>& channels,
                                         std::int64_t now) {
  std::vector<ChannelTrimmed> trimmed;
  for (const ChannelParticulars& particulars : channels) {
    const RetentionLimits limits = retentionLimitsOf(particulars.retention);
    // A channel with no limit in force is skipped before its cache file is opened.
    if (!limits.any()) continue;
    clsItem channel;
    channelItemOf(particulars, channel);
    if (const int removed = channel.trimCacheFile(limits, now); removed > 0)
      trimmed.push_back({particulars.key, removed});
  }
  return trimmed;
}

}  // namespace zp
