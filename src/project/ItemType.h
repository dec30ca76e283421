#pragma once

namespace zp {

// The kinds of project item, as stored in clsItem::intType.
enum ItemType : int { kFolder = 0, kChannel = 1, kWebPage = 2 };

// The separator of the parts of a news key: U+00AC NOT SIGN, in UTF-8.
inline constexpr const char* kNewsKeySeparator = "\xC2\xAC";

}  // namespace zp
