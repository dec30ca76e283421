/*
 * Writes a count of seconds since the epoch as UTC ISO 8601 text; zero or below gives "".
 */
#include "feed/IsoDate.h"

#include <ctime>

namespace zp {

std::string isoDate(std::int64_t seconds) {
  if (seconds <= 0) return "";
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace zp
