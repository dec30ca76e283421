#include "feed/NewsDate.h"

#include <curl/curl.h>

#include <cctype>
#include <ctime>
#include <string>

#include "base/TextEncoding.h"

namespace zp {
namespace {

// Reads count digits at text[at]; false when there are not that many.
bool digits(std::string_view text, std::size_t& at, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++at) {
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// RFC 3339's date-time ("2026-12-15T09:00:00.25+01:00"); a date alone is its
// midnight, and a time without an offset is local time.
std::optional<std::int64_t> rfc3339(std::string_view text) {
  std::size_t at = 0;
  std::tm tm{};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(text, at, 4, year) || !expect(text, at, '-') || !digits(text, at, 2, month) ||
      !expect(text, at, '-') || !digits(text, at, 2, day))
    return std::nullopt;
  bool hasOffset = false;
  long offset = 0;
  if (at < text.size()) {
    if (text[at] != 'T' && text[at] != 't' && text[at] != ' ') return std::nullopt;
    ++at;
    if (!digits(text, at, 2, hour) || !expect(text, at, ':') || !digits(text, at, 2, minute))
      return std::nullopt;
    if (at < text.size() && text[at] == ':' && !(++at, digits(text, at, 2, second)))
      return std::nullopt;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
      ++at;  // fractions of a second do not count
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    }
    if (at < text.size()) {
      hasOffset = true;
      if (text[at] == 'Z' || text[at] == 'z') {
        ++at;
      } else if (text[at] == '+' || text[at] == '-') {
        const int sign = text[at++] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!digits(text, at, 2, oh)) return std::nullopt;
        expect(text, at, ':');
        if (!digits(text, at, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offset = sign * (oh * 3600L + om * 60L);
      } else {
        return std::nullopt;
      }
    }
  }
  if (at != text.size() || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  if (!hasOffset) {
    tm.tm_isdst = -1;
    const std::time_t local = std::mktime(&tm);
    if (local == -1) return std::nullopt;
    return static_cast<std::int64_t>(local);
  }
  const std::time_t utc = timegm(&tm);
  if (utc == -1) return std::nullopt;
  return static_cast<std::int64_t>(utc) - offset;
}

}  // namespace

std::optional<std::int64_t> parseNewsDate(std::string_view text) {
  const std::string_view trimmed = trimBlanks(text);
  if (trimmed.empty()) return std::nullopt;
  // RFC 3339 starts with the year.
  if (std::isdigit(static_cast<unsigned char>(trimmed.front())) && trimmed.size() >= 10 &&
      trimmed[4] == '-')
    return rfc3339(trimmed);
  // The RFC 822 forms, with "GMT", "EST" and the other named zones most feeds
  // write; libcurl reads them, as HTTP dates need it to.
  const std::string bytes(trimmed);
  const time_t seconds = curl_getdate(bytes.c_str(), nullptr);
  if (seconds == -1) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

}  // namespace zp
