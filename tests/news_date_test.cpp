// News dates as feeds write them, read into one instant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "feed/NewsDate.h"

namespace zp {
namespace {

// Every case runs in a zone east of UTC without summer time, so that local
// and UTC times differ and every local time is known.
constexpr const char* kLocalZone = "XST-3";
constexpr long long kLocalOffset = 3 * 3600;

class NewsDate : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", kLocalZone, 1);
    tzset();
  }
  void TearDown() override {
    if (saved_.empty())
      unsetenv("TZ");
    else
      setenv("TZ", saved_.c_str(), 1);
    tzset();
  }
  std::string saved_;
};

enum Zone { Utc, Local, NoDate };

// Seconds of "YYYY-MM-DDTHH:MM:SS" read in UTC.
long long utcSeconds(const char* stamp) {
  std::tm tm{};
  strptime(stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  return static_cast<long long>(timegm(&tm));
}

TEST_F(NewsDate, ReadsEveryFormFeedsWrite) {
  const struct {
    const char* text;
    const char* instant;  // as UTC, or as the local time for Local
    Zone zone;
  } cases[] = {
      // RFC 822 and its kin in English.
      {"Tue, 15 Dec 2026 09:00:00 +0000", "2026-12-15T09:00:00", Utc},
      {"Tue, 15 Dec 2026 09:00:00 GMT", "2026-12-15T09:00:00", Utc},
      {"  15 Dec 2026 09:00:00 GMT ", "2026-12-15T09:00:00", Utc},    // no weekday, blanks
      {"Mon, 15 Dec 2026 09:00:00 GMT", "2026-12-15T09:00:00", Utc},  // a wrong weekday
      {"Tue, 15 Dec 2026 04:00 EST", "2026-12-15T09:00:00", Utc},     // named zone
      {"Tue, 15 Dec 26 10:00:00 +0100", "2026-12-15T09:00:00", Utc},  // two-digit year
      {"Tue, 15 Dec 2026 10:00:00 +0100 (CET)", "2026-12-15T09:00:00", Utc},
      {"Tue, 15 Dec 2026 10:00:00 GMT+01:00", "2026-12-15T09:00:00", Utc},
      {"Tuesday, December 15th, 2026 9:00 AM", "2026-12-15T09:00:00", Utc},
      {"Tue, 15 Dec 2026 09:00:00", "2026-12-15T09:00:00", Utc},  // no zone: UTC
      // Day and month names of other languages, whole and cut.
      {"mer, 16 nov 2022 00:38:15 +0100", "2022-11-15T23:38:15", Utc},
      {"Mi, 16 Nov 2022 00:38:15 +0100", "2022-11-15T23:38:15", Utc},
      {"mié, 16 nov 2022 00:38:15 +0100", "2022-11-15T23:38:15", Utc},
      {"sáb, 16 dic 2023 14:02:33 GMT", "2023-12-16T14:02:33", Utc},
      {"Sa, 16. Dez. 2023 14:02:33 GMT", "2023-12-16T14:02:33", Utc},
      {"sam., 16 déc. 2023 14:02:33 GMT", "2023-12-16T14:02:33", Utc},
      {"SÁB, 16 DIC 2023 14:02:33 GMT", "2023-12-16T14:02:33", Utc},
      {"16 déc. 2023", "2023-12-16T00:00:00", Utc},
      {"Do, 16. Mär 2023", "2023-03-16T00:00:00", Utc},
      {"16 März 2023", "2023-03-16T00:00:00", Utc},
      {"16 Mrz 2023", "2023-03-16T00:00:00", Utc},
      {"jeu, 16 févr. 2023 08:00:00 +0100", "2023-02-16T07:00:00", Utc},
      {"16 fév 2023", "2023-02-16T00:00:00", Utc},
      {"16 août 2023", "2023-08-16T00:00:00", Utc},
      {"16 juil. 2023", "2023-07-16T00:00:00", Utc},
      {"gio, 16 mar 2023 10:00:00 +0100", "2023-03-16T09:00:00", Utc},
      {"mar, 16 mar 2023 10:00:00 +0100", "2023-03-16T09:00:00", Utc},  // Tuesday, March
      {"mar, 14 nov 2023 10:00:00 GMT", "2023-11-14T10:00:00", Utc},    // "mar" a weekday
      {"seg, 16 out 2023 14:02:33 -0300", "2023-10-16T17:02:33", Utc},
      {"sábado, 16 de diciembre de 2023 14:02", "2023-12-16T14:02:00", Utc},
      {"segunda-feira, 16 de outubro de 2023", "2023-10-16T00:00:00", Utc},
      {"lunedì 16 ottobre 2023", "2023-10-16T00:00:00", Utc},
      // 12-hour times and the month before the day.
      {"Sat, Dec 16 2023 02:02:33 PM", "2023-12-16T14:02:33", Utc},
      {"Dec 16, 2023 12:15 AM GMT", "2023-12-16T00:15:00", Utc},
      {"Dec 16, 2023 12:15 pm", "2023-12-16T12:15:00", Utc},
      {"16 Dec 2023 2:02 p.m. +0100", "2023-12-16T13:02:00", Utc},
      {"December 16, 2023 14:02:33 GMT", "2023-12-16T14:02:33", Utc},
      // ISO 8601 and RFC 3339: with a zone, else local time.
      {"2026-12-15T09:00:00Z", "2026-12-15T09:00:00", Utc},
      {"2026-12-15T11:00:00.250+02:00", "2026-12-15T09:00:00", Utc},
      {"2026-12-15 09:00:00Z", "2026-12-15T09:00:00", Utc},
      {"2026-12-15 10:00:00 +0100", "2026-12-15T09:00:00", Utc},
      {"2026-12-15T09:00:00 UTC", "2026-12-15T09:00:00", Utc},
      {"2026-12-15T10:00+01", "2026-12-15T09:00:00", Utc},
      {"2026-12-15T09:00:00", "2026-12-15T09:00:00", Local},
      {"2026-12-15 09:00:00", "2026-12-15T09:00:00", Local},
      {"2026-12-15 09:00", "2026-12-15T09:00:00", Local},
      {"2026-12-15", "2026-12-15T00:00:00", Local},  // a date alone: its midnight
      // Unix times in seconds and milliseconds.
      {"1702735353", "2023-12-16T14:02:33", Utc},
      {" 1702735353123 ", "2023-12-16T14:02:33", Utc},
      {"999999999", "2001-09-09T01:46:39", Utc},
      {"170273535312", "1975-05-25T18:12:15", Utc},
      // No date.
      {"", nullptr, NoDate},
      {"   ", nullptr, NoDate},
      {"yesterday", nullptr, NoDate},
      {"12345678", nullptr, NoDate},        // too short for a Unix time
      {"17027353531234", nullptr, NoDate},  // too long
      {"2026-13-45T99:00:00Z", nullptr, NoDate},
      {"2026-12-15T09:00:00+2", nullptr, NoDate},
      {"2026-12-15T09:00:00 tomorrow", nullptr, NoDate},
      {"16 jui 2023", nullptr, NoDate},  // juin or juillet
      {"Dec 16", nullptr, NoDate},       // no year
      {"16/12/2023", nullptr, NoDate},   // no month name: day or month first?
      {"16 Dec Nov 2023", nullptr, NoDate},
      {"13:00 PM, 16 Dec 2023", nullptr, NoDate},
      {"PM 16 Dec 2023", nullptr, NoDate},
      {"16 Dec 2023 99999999999999999999:00 PM", nullptr, NoDate},
      {"16 Dec 2023 soon", nullptr, NoDate},
      {"16 Dec 2023 \xE6\x98\xA8\xE5\xA4\xA9", nullptr, NoDate},  // a word of another script
      {"16 Dec 2023 (no end", nullptr, NoDate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::int64_t> read = parseNewsDate(c.text);
    if (c.zone == NoDate) {
      EXPECT_FALSE(read) << *read;
      continue;
    }
    const long long expected = utcSeconds(c.instant) - (c.zone == Local ? kLocalOffset : 0);
    EXPECT_EQ(read.value_or(-1), expected);
  }
}

TEST_F(NewsDate, SortInstantAndPlainDate) {
  EXPECT_EQ(newsSortInstant("1702735353"), 1702735353);
  EXPECT_EQ(newsSortInstant("1702735353", 5), 1702735353);  // the date wins
  EXPECT_EQ(newsSortInstant("soon", 5), 5);                 // else when first seen
  EXPECT_EQ(newsSortInstant("soon"), std::nullopt);
  EXPECT_EQ(plainNewsDate("Sat, 16 Dec 2023 14:02:33 GMT"), "2023-12-16 17:02");
  EXPECT_EQ(plainNewsDate("soon"), "");
}

}  // namespace
}  // namespace zp
