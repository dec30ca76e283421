#pragma once
// The user's settings: Data/settings.json, a JSON object of named values,
// replaced atomically on every change. A missing file gives the defaults; one
// that cannot be read gives the defaults and a reason to show. Values of
// other names (a newer build's) are kept across a save; a value of the wrong
// type is taken as its default.
#include <string>

#include "base/Status.h"

namespace zp {

struct Settings {
  // Selecting a news loads its article's web page, rather than showing the
  // news as its feed gives it.
  bool openArticleOnSelect = false;
  // The smart folders the tree shows at its top.
  bool showAllUnread = true;
  bool showStarred = true;
  bool showToday = true;
};

struct SettingsRead {
  Settings settings;
  Status problem;  // success also for a missing file
};

SettingsRead readSettings(const std::string& path);
Status writeSettings(const std::string& path, const Settings& settings);

}  // namespace zp
