/*
 * Reads and writes the user's settings as a JSON object, driven by tables that pair each key with
 * a member pointer of Settings. readSettings starts from a default Settings and copies in only the
 * values whose JSON type matches, and integers only inside their range. Everything else keeps its
 * default. writeSettings first rereads the existing file so keys it does not know survive, then
 * overwrites every known key and replaces the file atomically.
 */
#include "project/Settings.h"

#include <nlohmann/json.hpp>

#include "base/FileHelpers.h"

namespace zp {
namespace {

// One row per setting: its name in the file and its place.
struct BoolSetting {
  const char* name;
  bool Settings::*member;
};

constexpr BoolSetting kBools[] = {
    {"openArticleOnSelect", &Settings::openArticleOnSelect},
    {"showAllUnread", &Settings::showAllUnread},
    {"showStarred", &Settings::showStarred},
    {"showToday", &Settings::showToday},
    {"removeUnread", &Settings::removeUnread},
    {"startHidden", &Settings::startHidden},
};

// A number outside [least, most] is no value of the setting.
struct IntSetting {
  const char* name;
  int Settings::*member;
  int least;
  int most;
};

// Each row's bounds are inclusive: a file giving refreshMinutes 0 or 1500 leaves the default 30,
// while 1440 is taken.
constexpr IntSetting kInts[] = {
    {"refreshMinutes", &Settings::refreshMinutes, 1, 24 * 60},
    {"popupSeconds", &Settings::popupSeconds, 1, 600},
    {"keepNews", &Settings::keepNews, 0, 10'000'000},
    {"keepDays", &Settings::keepDays, 0, 100'000},
    {"pageZoomPercent", &Settings::pageZoomPercent, 25, 500},
};

struct TextSetting {
  const char* name;
  std::string Settings::*member;
};

constexpr TextSetting kTexts[] = {
    {"browserCommand", &Settings::browserCommand},
    {"language", &Settings::language},
};

constexpr std::pair<Announce, const char*> kAnnounce[] = {
    {Announce::popup, "popup"}, {Announce::desktop, "desktop"}, {Announce::none, "none"}};

// A settings file is a few hundred bytes; a large one is no settings file.
constexpr std::uintmax_t kMostBytes = 1024 * 1024;

// A missing file is no problem, since the empty object gives every default. Text that does not
// parse, or JSON other than an object, sets problem to notWellFormed and also yields the empty
// object.
nlohmann::json readObject(const std::string& path, Status& problem) {
  if (!fileExists(path)) return nlohmann::json::object();
  const std::string text = readSmallFile(path, kMostBytes);
  // With exceptions off, bad text gives a discarded value rather than a throw, and is_object
  // rejects it.
  nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_object()) return object;
  problem = {Failure::notWellFormed, 0, path};
  return nlohmann::json::object();
}

}  // namespace

SettingsRead readSettings(const std::string& path) {
  SettingsRead read;
  const nlohmann::json object = readObject(path, read.problem);
  for (const BoolSetting& s : kBools) {
    const auto value = object.find(s.name);
    if (value != object.end() && value->is_boolean()) read.settings.*s.member = value->get<bool>();
  }
  for (const IntSetting& s : kInts) {
    const auto value = object.find(s.name);
    if (value == object.end() || !value->is_number_integer()) continue;
    // The value is taken as long long before the range test. A value such as 3000000000 is
    // therefore compared whole and refused, instead of being narrowed to int.
    const auto number = value->get<long long>();
    if (number >= s.least && number <= s.most) read.settings.*s.member = static_cast<int>(number);
  }
  for (const TextSetting& s : kTexts) {
    const auto value = object.find(s.name);
    if (value != object.end() && value->is_string())
      read.settings.*s.member = value->get<std::string>();
  }
  // A name that matches no row leaves the default popup.
  if (const auto value = object.find("announce"); value != object.end() && value->is_string())
    for (const auto& [announce, name] : kAnnounce)
      if (*value == name) read.settings.announce = announce;
  return read;
}

Status writeSettings(const std::string& path, const Settings& settings) {
  Status ignored;
  // The read problem is dropped, so an unparseable file is overwritten with the known settings
  // alone.
  nlohmann::json object = readObject(path, ignored);  // what this build does not know stays
  for (const BoolSetting& s : kBools) object[s.name] = settings.*s.member;
  for (const IntSetting& s : kInts) object[s.name] = settings.*s.member;
  for (const TextSetting& s : kTexts) object[s.name] = settings.*s.member;
  for (const auto& [announce, name] : kAnnounce)
    if (settings.announce == announce) object["announce"] = name;
  return writeFileAtomically(path, object.dump(2) + "\n");
}

}  // namespace zp
