#pragma once
// The user's settings: Data/settings.json, a JSON object of named values,
// replaced atomically on every change. A missing file gives the defaults; one
// that cannot be read gives the defaults and a reason to show. Values of
// other names (a newer build's) are kept across a save; a value of the wrong
// type, or a number out of its range, is taken as its default.
#include <string>

#include "base/Status.h"

namespace zp {

// How new news are announced.
enum class Announce { popup, desktop, none };

struct Settings {
  // Selecting a news loads its article's web page, rather than showing the
  // news as its feed gives it.
  bool openArticleOnSelect = false;
  // The smart folders the tree shows at its top.
  bool showAllUnread = true;
  bool showStarred = true;
  bool showToday = true;

  // Every channel is refreshed once per this many minutes, unless its own
  // setting or its feed asks for longer.
  int refreshMinutes = 30;

  // The window's own pop-up, the desktop's notifications, or nothing.
  Announce announce = Announce::popup;
  int popupSeconds = 8;

  // Retention: 0 keeps every news. Starred and unread news are kept unless
  // removeUnread is set.
  int keepNews = 0;
  int keepDays = 0;
  bool removeUnread = false;

  // The command that opens a link ("%1" for the address, else appended);
  // empty: the desktop's default browser.
  std::string browserCommand;
  // The reading pane's text size, in percent.
  int pageZoomPercent = 100;
  // The window starts hidden in the tray.
  bool startHidden = false;
  // The language file's name in Data/ ("English.lng"); "-": the built-in
  // Spanish texts.
  std::string language = "English.lng";

  bool operator==(const Settings&) const = default;
};

struct SettingsRead {
  Settings settings;
  Status problem;  // success also for a missing file
};

SettingsRead readSettings(const std::string& path);
Status writeSettings(const std::string& path, const Settings& settings);

}  // namespace zp
