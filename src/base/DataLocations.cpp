#include "base/DataLocations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/FileSystem.h"

namespace zp {
namespace {

std::string& overrideFolder() {
  static std::string folder;
  return folder;
}

std::string& newsPageFolder() {
  static std::string folder;
  return folder;
}

// A folder that is missing is tried where it would be made.
bool takesNewFile(std::string folder) {
  std::error_code ec;
  while (!std::filesystem::exists(folder, ec) && folder.find('/') != std::string::npos)
    folder = std::filesystem::path(folder).parent_path().string();
  std::string name;
  std::unique_ptr<WritableFile> file;
  if (fileSystem().createTemporary(folder + "/.zorvik-pelrin-probe", name, file)) return false;
  static_cast<void>(file->close());
  static_cast<void>(fileSystem().remove(name));
  return true;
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
  newsPageFolder().clear();
}

std::string languageFilePath() { return programFolder() + "/Data/English.lng"; }
std::string languageFileOf(const std::string& name) {
  if (name == "-") return {};
  const bool plain = name.size() > 4 && name.ends_with(".lng") &&
                     name.find('/') == std::string::npos && name.front() != '.';
  return plain ? programFolder() + "/Data/" + name : languageFilePath();
}
std::string projectFilePath() { return programFolder() + "/Data/Velmora.xml"; }
std::string settingsPath() { return programFolder() + "/Data/settings.json"; }
std::string cacheFolder() { return programFolder() + "/RSS/"; }
std::string thumbnailFolder() { return programFolder() + "/Images/thumbnails/"; }
std::string newsPagePath() {
  return (newsPageFolder().empty() ? programFolder() : newsPageFolder()) + "/tempRSS.html";
}

bool dataFolderWritable() {
  const std::string folder = programFolder();
  return takesNewFile(folder) && takesNewFile(folder + "/Data") && takesNewFile(folder + "/RSS");
}

bool moveNewsPageToScratch() {
  std::error_code ec;
  const std::string tmp = std::filesystem::temp_directory_path(ec).string();
  if (ec) return false;
  // One per user and program folder, so that two windows never share it.
  const std::string scratch = tmp + "/zorvik-pelrin-" + std::to_string(::getuid()) + "-" +
                              std::to_string(std::hash<std::string>{}(programFolder()));
  if (::mkdir(scratch.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  // Someone else's folder of that name is not used.
  if (::lstat(scratch.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
    return false;
  newsPageFolder() = scratch;
  return true;
}

}  // namespace zp
