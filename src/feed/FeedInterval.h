#pragma once
// How often a feed says it is worth asking for: RSS 2.0's ttl (minutes) and
// the syndication module's updatePeriod divided by updateFrequency.
#include <chrono>
#include <optional>

namespace zp {

class clsRSS;
class clsRSSChannel;

// The longer of the two that the channel gives; none when it gives neither
// (or only values that are not positive whole numbers or known periods).
std::optional<std::chrono::minutes> feedIntervalOf(const clsRSSChannel& channel);
// The same for the document's first channel.
std::optional<std::chrono::minutes> feedIntervalOf(const clsRSS& document);

}  // namespace zp
