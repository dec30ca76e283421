#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zp {

// The bytes of a base64 text (standard alphabet, padded or not); blanks and
// line breaks inside it are skipped. nullopt when it is not base64.
std::optional<std::string> decodeBase64(std::string_view text);
// The bytes in base64, standard alphabet, padded, on one line.
std::string encodeBase64(std::string_view bytes);

}  // namespace zp
