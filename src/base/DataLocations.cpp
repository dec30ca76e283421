/*
 * Decides where the program's data and shipped files live and derives every path from that choice.
 * The choice sits in one process-wide optional. The first path asked for decides it from the
 * environment without --data, unless useLocations or setProgramFolder has set it before. Either of
 * those also sends the news page back to the data folder. prepareDataFolder, dataFolderWritable
 * and moveNewsPageToScratch then act on the chosen folders on disk, the last by moving only the
 * news page elsewhere.
 */
#include "base/DataLocations.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "base/FileSystem.h"

namespace zp {
namespace {

std::optional<Locations>& chosen() {
  static std::optional<Locations> locations;
  return locations;
}

const Locations& current() {
  if (!chosen()) chosen() = decideLocations(processLocationInputs(""));
  return *chosen();
}

std::string withoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string absolute(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(folder, ec);
  // On an error the folder is kept as given, not normalised.
  return withoutTrailingSlash(
      (ec ? std::filesystem::path(folder) : path.lexically_normal()).string());
}

// Copies what is missing below from into to; a file already there is kept.
bool copyMissing(const std::filesystem::path& from, const std::filesystem::path& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(from, ec)) return true;
  if (!fs::is_directory(from, ec)) {
    if (fs::exists(to, ec)) return true;
    return fs::copy_file(from, to, ec);
  }
  fs::create_directories(to, ec);
  if (ec) return false;
  bool copied = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, ec))
    copied = copyMissing(entry.path(), to / entry.path().filename()) && copied;
  return copied && !ec;
}

std::string& newsPageFolder() {
  // Empty while the news page lives in the data folder.
  static std::string folder;
  return folder;
}

// A folder that is missing is tried where it would be made.
bool takesNewFile(std::string folder) {
  std::error_code ec;
  // Climbs to the nearest existing parent: a missing "/d/Data" is tried in "/d" if that exists,
  // else higher.
  while (!std::filesystem::exists(folder, ec) && folder.find('/') != std::string::npos)
    folder = std::filesystem::path(folder).parent_path().string();
  std::string name;
  std::unique_ptr<WritableFile> file;
  // A nonzero error code from createTemporary means the folder takes no new file.
  if (fileSystem().createTemporary(folder + "/.zorvik-pelrin-probe", name, file)) return false;
  static_cast<void>(file->close());
  static_cast<void>(fileSystem().remove(name));
  return true;
}

}  // namespace

Locations decideLocations(const LocationInputs& inputs) {
  namespace fs = std::filesystem;
  const std::string program = absolute(inputs.executableFolder);
  // An executable folder /usr/bin gives prefix /usr and share /usr/share/zorvik-pelrin.
  const fs::path prefix = fs::path(program).parent_path();
  const fs::path share = prefix / "share/zorvik-pelrin";
  std::error_code ec;
  Locations locations;
  // Installed means laid out so, not writable or not: root and CI can write anywhere.
  locations.installed = fs::path(program).filename() == "bin" && fs::is_directory(share, ec);
  locations.shipped = locations.installed ? share.string() : program;
  // --data wins whether installed or not.
  if (!inputs.dataOverride.empty()) {
    locations.data = absolute(inputs.dataOverride);
  } else if (!locations.installed) {
    locations.data = program;
  } else {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    const bool xdg = !inputs.xdgDataHome.empty() && inputs.xdgDataHome.front() == '/';
    // With XDG_DATA_HOME unset and home /home/u, the data goes to
    // /home/u/.local/share/zorvik-pelrin.
    const std::string base = xdg ? inputs.xdgDataHome : inputs.home + "/.local/share";
    locations.data = absolute(base + "/zorvik-pelrin");
  }
  return locations;
}

LocationInputs processLocationInputs(const std::string& dataOverride) {
  LocationInputs inputs;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Without /proc/self/exe, the working folder is taken as the executable's.
  inputs.executableFolder =
      ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) inputs.xdgDataHome = xdg;
  // An empty HOME counts as unset and falls back to the password database.
  if (const char* home = std::getenv("HOME"); home && *home) {
    inputs.home = home;
  } else if (const passwd* user = ::getpwuid(::getuid())) {
    inputs.home = user->pw_dir;
  }
  inputs.dataOverride = dataOverride;
  return inputs;
}

std::string programFolder() { return current().data; }
std::string shippedFolder() { return current().shipped; }

void setProgramFolder(const std::string& folder) {
  const std::string f = withoutTrailingSlash(folder);
  // Data and shipped files in one folder, not installed.
  useLocations({f, f, false});
}

void useLocations(const Locations& locations) {
  chosen() = locations;
  // A scratch news page folder chosen for the old locations is dropped, so moveNewsPageToScratch
  // must run again.
  newsPageFolder().clear();
}

bool prepareDataFolder() {
  namespace fs = std::filesystem;
  const fs::path data = programFolder();
  const fs::path shipped = shippedFolder();
  // A program folder is laid out by the build or by whoever copied it.
  if (data == shipped) return true;
  std::error_code ec;
  for (const char* folder : {"Data", "RSS", "Images"})
    if (!fs::create_directories(data / folder, ec) && ec) return false;
  // A project already present stops all copying, so a data folder with a project is left as it is.
  if (fs::exists(data / "Data/Velmora.xml", ec)) return true;
  // The starter project's channel reads its sample feed relative to this folder.
  return copyMissing(shipped / "Samples", data / "Samples") &&
         copyMissing(shipped / "Images", data / "Images") &&
         copyMissing(shipped / "Data/Velmora.xml", data / "Data/Velmora.xml");
}

std::string languageFilePath() { return languageFolder() + "/English.lng"; }
std::string languageFolder() { return shippedFolder() + "/Data"; }
std::string languageFileOf(const std::string& name) {
  if (name == "-") return {};
  // "German.lng" is taken from languageFolder(); "../x.lng", ".x.lng" and ".lng" give the default
  // file.
  const bool plain = name.size() > 4 && name.ends_with(".lng") &&
                     name.find('/') == std::string::npos && name.front() != '.';
  return plain ? languageFolder() + "/" + name : languageFilePath();
}
std::string projectFilePath() { return programFolder() + "/Data/Velmora.xml"; }
std::string settingsPath() { return programFolder() + "/Data/settings.json"; }
std::string cacheFolder() { return programFolder() + "/RSS/"; }
std::string thumbnailFolder() { return programFolder() + "/Images/thumbnails/"; }
std::string newsPagePath() {
  // The scratch folder, once moveNewsPageToScratch has succeeded.
  return (newsPageFolder().empty() ? programFolder() : newsPageFolder()) + "/tempRSS.html";
}

bool dataFolderWritable() {
  const std::string folder = programFolder();
  // Stops at the first folder that refuses a file.
  return takesNewFile(folder) && takesNewFile(folder + "/Data") && takesNewFile(folder + "/RSS");
}

bool moveNewsPageToScratch() {
  std::error_code ec;
  const std::string tmp = std::filesystem::temp_directory_path(ec).string();
  if (ec) return false;
  // One per user and program folder, so that two windows never share it.
  const std::string scratch = tmp + "/zorvik-pelrin-" + std::to_string(::getuid()) + "-" +
                              std::to_string(std::hash<std::string>{}(programFolder()));
  // Mode 0700 makes the folder readable by the user alone; an existing folder of that name is
  // accepted here and checked next.
  if (::mkdir(scratch.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // lstat does not follow a link, so a symbolic link of that name fails the directory test.
  struct stat info {};
  // Someone else's folder of that name is not used.
  if (::lstat(scratch.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
    return false;
  // Set only after every check passes; useLocations clears it.
  newsPageFolder() = scratch;
  return true;
}

}  // namespace zp
