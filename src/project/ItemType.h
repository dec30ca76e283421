#pragma once

namespace zp {

// The kinds of project item, as stored in clsItem::intType.
enum ItemType : int { kFolder = 0, kChannel = 1, kWebPage = 2 };

}  // namespace zp
