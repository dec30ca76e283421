/*
 * Works out how long a feed asks to be left between fetches, in minutes, from its ttl and from its
 * update period divided by its update frequency. positiveNumber accepts only whole positive
 * numbers after trimming, and periodOf turns a period word into minutes. When both sources yield a
 * value, the longer one wins; a source whose text fails either check is ignored. The document
 * overload looks only at the first channel.
 */
#include "feed/FeedInterval.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "base/TextEncoding.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

using std::chrono::minutes;

std::optional<long long> positiveNumber(std::string_view text) {
  text = trimBlanks(text);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text such as "60m", an overflowing value, zero and negatives all give none.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::optional<minutes> periodOf(std::string_view text) {
  const std::string period = upperCase(trimBlanks(text));
  if (period.empty() || period == "DAILY") return minutes(24 * 60);  // the module's default
  if (period == "HOURLY") return minutes(60);
  if (period == "WEEKLY") return minutes(7 * 24 * 60);
  if (period == "MONTHLY") return minutes(30 * 24 * 60);
  if (period == "YEARLY") return minutes(365 * 24 * 60);
  return std::nullopt;
}

}  // namespace

std::optional<minutes> feedIntervalOf(const clsRSSChannel& channel) {
  std::optional<minutes> interval;
  // A year at most: the numbers come from anyone.
  constexpr long long kMost = 365LL * 24 * 60;
  if (std::optional<long long> ttl = positiveNumber(channel.strTtl))
    interval = minutes(std::min(*ttl, kMost));
  if (!trimBlanks(channel.strUpdatePeriod).empty() ||
      !trimBlanks(channel.strUpdateFrequency).empty()) {
    const std::optional<minutes> period = periodOf(channel.strUpdatePeriod);
    const std::optional<long long> frequency = trimBlanks(channel.strUpdateFrequency).empty()
                                                   ? 1
                                                   : positiveNumber(channel.strUpdateFrequency);
    if (period && frequency) {
      // WEEKLY every 2 gives 10080 / 2 = 5040 minutes; HOURLY every 100 gives 0, which is raised
      // to 1 minute.
      const minutes sy = std::max(minutes(1), minutes(period->count() / *frequency));
      interval = interval ? std::max(*interval, sy) : sy;
    }
  }
  return interval;
}

std::optional<minutes> feedIntervalOf(const clsRSS& document) {
  const clsRSSChannel* first = document.objColChannels.Item(1);
  return first ? feedIntervalOf(*first) : std::nullopt;
}

}  // namespace zp
