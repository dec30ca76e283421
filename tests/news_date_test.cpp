// News dates as feeds write them, read into one instant.
#include <gtest/gtest.h>

#include <ctime>

#include "feed/NewsDate.h"

namespace zp {
namespace {

// How far local time is ahead of UTC at that UTC time (a fixed stamp; no
// zone database of ours is asked).
long long localOffset(const char* utc) {
  std::tm tm{};
  strptime(utc, "%Y-%m-%dT%H:%M:%S", &tm);
  const std::time_t at = timegm(&tm);
  std::tm local{};
  localtime_r(&at, &local);
  return local.tm_gmtoff;
}

TEST(NewsDate, ReadsRfc822AndRfc3339) {
  const struct {
    const char* text;
    long long seconds;  // -1: not a date
  } cases[] = {
      {"Tue, 15 Dec 2026 09:00:00 +0000", 1797325200},
      {"Tue, 15 Dec 2026 09:00:00 GMT", 1797325200},
      {"  15 Dec 2026 09:00:00 GMT ", 1797325200},    // no weekday, blanks around
      {"Mon, 15 Dec 2026 09:00:00 GMT", 1797325200},  // a wrong weekday does not matter
      {"Tue, 15 Dec 2026 04:00 EST", 1797325200},     // named zone, no seconds
      {"Tue, 15 Dec 26 10:00:00 +0100", 1797325200},  // two-digit year
      {"2026-12-15T09:00:00Z", 1797325200},
      {"2026-12-15T11:00:00.250+02:00", 1797325200},
      {"", -1},
      {"yesterday", -1},
      {"2026-12-15", 1797292800 - localOffset("2026-12-15T00:00:00")},  // a date alone: midnight
      {"2026-12-15T09:00:00", 1797325200 - localOffset("2026-12-15T09:00:00")},  // local time
      {"2026-13-45T99:00:00Z", -1},
      {"2026-12-15T09:00:00+2", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::int64_t> read = parseNewsDate(c.text);
    if (c.seconds < 0)
      EXPECT_FALSE(read);
    else
      EXPECT_EQ(read.value_or(-1), c.seconds);
  }
}

}  // namespace
}  // namespace zp
