#pragma once
#include <string>

namespace zp {

// The next project item key: "RSS" followed by a process-wide counter that
// starts at 1 and is never reset (RSS1, RSS2, ...).
std::string newItemKey();

}  // namespace zp
