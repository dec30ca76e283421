#pragma once
// An instant written as ISO 8601 in UTC, as searches hand dates out.
#include <cstdint>
#include <string>

namespace zp {

// "2024-01-07T10:00:00Z"; "" for an unknown date (0 or before).
std::string isoDate(std::int64_t seconds);

}  // namespace zp
