#pragma once
// Dates of news items as feeds write them, read into one instant.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

// Seconds since 1970-01-01 UTC, or none when the text is no date this reads:
// - ISO 8601 / RFC 3339 ("2026-12-15T09:00:00.25+01:00", a blank for the T,
//   a blank before the offset, "+01", "Z", "UTC" or "GMT"); without a zone
//   the local time, a date alone its local midnight;
// - RFC 822 and the forms like it that feeds write, with day and month names
//   in English, Spanish, French, German, Italian or Portuguese, whole or cut
//   ("sáb, 16 dic 2023", "Mi, 16. Nov. 2022", "16 déc. 2023", "mär"), the
//   month before or after the day, 12-hour times ("02:02:33 PM"), named zones
//   and two-digit years; without a zone, UTC (as libcurl's curl_getdate, which
//   reads them once the names are English, takes them);
// - Unix times: 9 to 11 digits are seconds, 12 or 13 milliseconds.
std::optional<std::int64_t> parseNewsDate(std::string_view text);

// The instant a news sorts by: its date when it reads, else firstSeen (when
// the reader first saw the news, if the caller knows it); none sorts as
// unknown.
std::optional<std::int64_t> newsSortInstant(std::string_view date,
                                            std::optional<std::int64_t> firstSeen = std::nullopt);

// The date in local time as "2026-12-15 10:00", for pages written without the
// window's own form; empty when the text does not read as a date.
std::string plainNewsDate(std::string_view text);

}  // namespace zp
