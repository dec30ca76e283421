#include "project/TemporaryFiles.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/DataLocations.h"
#include "base/FileSystem.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCacheSuffix = ".RSS";
constexpr std::string_view kStateSuffix = ".state";
constexpr std::string_view kRowsSuffix = ".rows";
constexpr std::string_view kRefreshSuffix = ".refresh";

bool isAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The cache file a leftover belongs to, or "" when name is no leftover (a
// cache file or side file itself, or anything else).
std::string_view cacheFileOfLeftover(std::string_view name) {
  bool temporary = name.size() > 7 && name[name.size() - 7] == '.';
  for (char c : name.substr(name.size() - std::min<size_t>(6, name.size())))
    temporary = temporary && isAlnum(c);
  if (temporary) name.remove_suffix(7);
  if (name.ends_with(kRefreshSuffix)) {
    name.remove_suffix(kRefreshSuffix.size());
  } else if (name.ends_with(kStateSuffix) && temporary) {
    name.remove_suffix(kStateSuffix.size());
  } else if (name.ends_with(kRowsSuffix) && temporary) {
    name.remove_suffix(kRowsSuffix.size());
  } else if (!temporary) {
    return {};
  }
  return name.ends_with(kCacheSuffix) ? name : std::string_view();
}

// Removes the regular files of folder whose names pass wanted. A folder that
// cannot be listed, or a file that cannot be removed, stays as it is: a
// leftover takes room, never the place of a file the program reads.
template <class Wanted>
void removeFilesIn(const std::string& folder, Wanted wanted) {
  FileSystem& files = fileSystem();
  std::vector<std::string> names;
  if (files.list(folder, names)) return;
  for (const std::string& name : names) {
    if (!wanted(name)) continue;
    const std::string path = (fs::path(folder) / name).string();
    if (FileInfo info; !files.stat(path, info) && info.regular) files.remove(path);
  }
}

void removeTemporaryFilesOf(const fs::path& folder, std::string_view base) {
  removeFilesIn(folder.string(),
                [base](const std::string& name) { return isTemporaryFileOf(name, base); });
}

}  // namespace

bool isTemporaryFileOf(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + 7 || !name.starts_with(base) || name[base.size()] != '.')
    return false;
  for (char c : name.substr(base.size() + 1))
    if (!isAlnum(c)) return false;
  return true;
}

void removeOrphanedCacheFiles(const std::string& cacheFolder, std::string_view localFile) {
  removeFilesIn(cacheFolder, [localFile](const std::string& name) {
    std::string_view owner = cacheFileOfLeftover(name);
    return !owner.empty() && (localFile.empty() || owner == localFile);
  });
}

void removeOrphanedTemporaryFiles() {
  removeOrphanedCacheFiles(cacheFolder());
  const fs::path project(projectFilePath());
  removeTemporaryFilesOf(project.parent_path(), project.filename().native());
  // The project's copies (project/ProjectCopies.h) are written the same way.
  const std::string copy = project.filename().native() + ".bak";
  removeFilesIn(project.parent_path().string(), [&copy](const std::string& name) {
    if (name.size() < 7) return false;
    const std::string_view base = std::string_view(name).substr(0, name.size() - 7);
    const bool ofACopy =
        base == copy || (base.starts_with(copy + "-") && base.size() == copy.size() + 11);
    return ofACopy && isTemporaryFileOf(name, base);
  });
  const fs::path page(newsPagePath());
  removeTemporaryFilesOf(page.parent_path(), page.filename().native());
}

}  // namespace zp
