#pragma once
#include <string>

namespace zp {

// A news that retention removed from a channel, known only by what the merge
// tells news apart by. While the feed still carries it, the merge takes it for
// a news it has (and has deleted), so it never comes back as new.
struct RememberedNews {
  std::string link;
  std::string guid;
  std::string title;
  bool operator==(const RememberedNews&) const = default;
};

}  // namespace zp
