#pragma once
// Clean-up of what runs that were killed left behind: the temporary files of
// atomic writes ("<name>.XXXXXX", mkstemp's six letters and digits) and the
// scratch files of older refreshes ("<cache file>.refresh").
#include <string>
#include <string_view>

namespace zp {

// True when name is base + "." + six letters or digits.
bool isTemporaryFileOf(std::string_view name, std::string_view base);

// In the cache folder: the leftovers of every channel, or only those of the
// cache file localFile (its side file's and row cache's included) when it is given.
void removeOrphanedCacheFiles(const std::string& cacheFolder, std::string_view localFile = {});

// Everywhere the program writes: the cache folder, the project file's and
// the news page's temporary files. Run at start-up, before anything writes.
void removeOrphanedTemporaryFiles();

}  // namespace zp
