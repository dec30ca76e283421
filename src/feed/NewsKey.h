#pragma once
// The news key names one news item of one channel of one project item: the
// item key, "¬" (U+00AC), the channel key, "¬", the news item key. A key
// without the separator is a plain project item key.
#include <string>
#include <string_view>
#include <vector>

namespace zp {

// The separator of the parts of a news key, in UTF-8.
inline constexpr std::string_view kNewsKeySeparator = "\xC2\xAC";

std::string makeNewsKey(std::string_view itemKey, std::string_view channelKey,
                        std::string_view newsKey);
// The parts of a key, split at every separator (one part for a plain key).
// The views point into key.
std::vector<std::string_view> splitNewsKey(std::string_view key);
bool isNewsKey(std::string_view key);

}  // namespace zp
