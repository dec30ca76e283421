#pragma once
// Dates of news items as feeds write them, read with kept parsers and shown
// as the user reads dates.
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

class QLocale;
class QTimeZone;

namespace zp {

// Seconds since 1970-01-01 UTC: RFC 3339 (Qt's ISO 8601 reader) or the RFC 822
// forms feeds use, named zones and two-digit years included (libcurl's
// curl_getdate); none when neither reads the text.
std::optional<std::int64_t> parseNewsDate(std::string_view text);

// The date in the locale's short form, in that time zone; the text as given
// when it cannot be read as a date.
QString newsDateText(std::string_view text, const QLocale& locale, const QTimeZone& zone);

}  // namespace zp
