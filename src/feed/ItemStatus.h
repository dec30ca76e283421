#pragma once
#include <cstdint>
#include <string_view>

namespace zp {

// Read state of a news item; the cache file stores it as a word.
enum ItemStatus : int32_t { New = 0, Read = 1, Deleted = 2 };

// "Read" for 1, "Deleted" for 2, "New" for every other code.
std::string_view statusWord(int32_t status);
// The word with blanks at the ends removed and compared without letter case:
// "Read" gives Read, "Deleted" gives Deleted, anything else New.
ItemStatus statusFromWord(std::string_view word);

}  // namespace zp
