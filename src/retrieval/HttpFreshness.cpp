/*
 * Parses the two HTTP headers that time a refresh. maxAgeOf scans Cache-Control directives for
 * max-age, and retryAfterOf reads Retry-After as seconds or as an HTTP date. Both share secondsOf,
 * which caps values at a year.
 */
#include "retrieval/HttpFreshness.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "base/TextEncoding.h"

namespace zp {
namespace {

// A whole non-negative number of seconds, as both headers write it; past a
// year it is taken as a year (nobody waits longer, and it cannot overflow).
std::optional<std::chrono::seconds> secondsOf(std::string_view text) {
  constexpr long long kYear = 366LL * 24 * 3600;
  // A quoted number such as "60" is unwrapped before parsing.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12s" stops at s and gives none. A leading minus is
  // refused even though from_chars would accept it.
  if (end != text.data() + text.size() || text.empty() || text.front() == '-') return std::nullopt;
  // A number too large for long long, such as twenty digits, becomes a year instead of failing.
  if (error == std::errc::result_out_of_range)
    value = kYear;
  else if (error != std::errc())
    return std::nullopt;
  return std::chrono::seconds(std::min(value, kYear));
}

}  // namespace

std::optional<std::chrono::seconds> maxAgeOf(std::string_view cacheControl) {
  std::optional<std::chrono::seconds> found;
  while (!cacheControl.empty()) {
    const std::size_t comma = cacheControl.find(',');
    std::string_view directive = trimBlanks(cacheControl.substr(0, comma));
    cacheControl =
        comma == std::string_view::npos ? std::string_view() : cacheControl.substr(comma + 1);
    const std::size_t equals = directive.find('=');
    if (equals == std::string_view::npos) continue;
    if (upperCase(trimBlanks(directive.substr(0, equals))) != "MAX-AGE") continue;
    // Each later max-age overwrites the earlier one, so with duplicates the last one wins, even
    // when it is not a number.
    found = secondsOf(trimBlanks(directive.substr(equals + 1)));
  }
  return found;
}

std::optional<WallClock::time_point> retryAfterOf(std::string_view value,
                                                  WallClock::time_point now) {
  value = trimBlanks(value);
  if (value.empty()) return std::nullopt;
  if (std::optional<std::chrono::seconds> seconds = secondsOf(value)) return now + *seconds;
  // libcurl reads the three date forms HTTP allows.
  const time_t at = curl_getdate(std::string(value).c_str(), nullptr);
  if (at < 0) return std::nullopt;
  return WallClock::from_time_t(at);
}

}  // namespace zp
