#pragma once
// The reason of a failure as the user reads it, in the user's language: the
// status line, the tree's tooltips, the news page and the companion show it.
#include <string>

#include "base/Status.h"

namespace zp {

// "Not found (HTTP 404)", "Timed out", "Not well-formed at line 12", "The file ... cannot
// be saved: the disk is full", ...; "" for success.
std::string describeFailure(const Status& status);

}  // namespace zp
