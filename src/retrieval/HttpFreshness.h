#pragma once
// What an HTTP answer says of when to ask again: Cache-Control's max-age
// (how long the answer stays fresh) and Retry-After (a 429 or 503 asks to
// come back no sooner than that).
#include <chrono>
#include <optional>
#include <string_view>

namespace zp {

using WallClock = std::chrono::system_clock;

// The max-age directive of a Cache-Control value ("public, max-age=3600"),
// none when it has none or it is not a number of seconds.
std::optional<std::chrono::seconds> maxAgeOf(std::string_view cacheControl);

// The time a Retry-After value names: a number of seconds after now, or an
// HTTP date; none when it is neither.
std::optional<WallClock::time_point> retryAfterOf(std::string_view value,
                                                  WallClock::time_point now);

}  // namespace zp
