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
};

// A settings file is a few hundred bytes; a large one is no settings file.
constexpr std::uintmax_t kMostBytes = 1024 * 1024;

nlohmann::json readObject(const std::string& path, Status& problem) {
  if (!fileExists(path)) return nlohmann::json::object();
  const std::string text = readSmallFile(path, kMostBytes);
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
  return read;
}

Status writeSettings(const std::string& path, const Settings& settings) {
  Status ignored;
  nlohmann::json object = readObject(path, ignored);  // what this build does not know stays
  for (const BoolSetting& s : kBools) object[s.name] = settings.*s.member;
  return writeFileAtomically(path, object.dump(2) + "\n");
}

}  // namespace zp
