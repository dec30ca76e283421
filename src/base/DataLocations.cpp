#include "base/DataLocations.h"

#include <filesystem>
#include <system_error>

namespace zp {
namespace {

std::string& overrideFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string programFolder() {
  if (!overrideFolder().empty()) return overrideFolder();
  static const std::string executableFolder = [] {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path().string() : exe.parent_path().string();
  }();
  return executableFolder;
}

void setProgramFolder(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  overrideFolder() = f;
}

std::string languageFilePath() { return programFolder() + "/Data/English.lng"; }
std::string projectFilePath() { return programFolder() + "/Data/Velmora.xml"; }
std::string cacheFolder() { return programFolder() + "/RSS/"; }
std::string newsPagePath() { return programFolder() + "/tempRSS.html"; }

}  // namespace zp
