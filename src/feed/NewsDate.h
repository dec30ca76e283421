#pragma once
// Dates of news items as feeds write them, read into one instant.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zp {

// Seconds since 1970-01-01 UTC: RFC 3339 (with its offset or Z; without one
// the local time) or the RFC 822 forms feeds use, named zones and two-digit
// years included (libcurl's curl_getdate); none when neither reads the text.
std::optional<std::int64_t> parseNewsDate(std::string_view text);

}  // namespace zp
