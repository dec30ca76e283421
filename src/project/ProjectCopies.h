#pragma once
// The copies kept of the project file, so that a bad write, or a file broken
// by hand, is one step from undo. Beside Data/Velmora.xml:
//   Velmora.xml.bak             the file as it was before the last save
//   Velmora.xml.bak-YYYY-MM-DD  the file as it was before the first save of
//                               that day; the three latest days are kept
//   Velmora.xml.unreadable-YYYY-MM-DDTHH-MM-SS
//                               a file that did not load, moved aside when
//                               the user chose to go on without it
#include <string>
#include <vector>

#include "base/Status.h"

namespace zp {

// Before the project file at path is replaced: its bytes become the backup
// and, when the day has no copy yet, the day's copy (day: "YYYY-MM-DD");
// copies of older days beyond three go. Nothing to do without a file.
Status keepProjectCopies(const std::string& path, const std::string& day);
// The copies of the project file, the backup first, then the days' copies
// from the latest; only those that exist.
std::vector<std::string> projectCopies(const std::string& path);
// Moves the project file aside as path + ".unreadable-" + stamp; movedTo
// receives the new name.
Status moveProjectAside(const std::string& path, const std::string& stamp, std::string& movedTo);
// Today as "YYYY-MM-DD", and now as "YYYY-MM-DDTHH-MM-SS" (UTC; usable in
// file names).
std::string today();
std::string nowStamp();

}  // namespace zp
