// The user's settings file: what reads, what gives defaults, what a save keeps.
#include "project/Settings.h"

#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

TEST(Settings, ReadsWhatItCanAndSaysWhatItCannot) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file
    bool openArticle;
    bool problem;
  } const cases[] = {
      {"no file: defaults", nullptr, false, false},
      {"set", R"({"openArticleOnSelect": true})", true, false},
      {"wrong type: default", R"({"openArticleOnSelect": "yes"})", false, false},
      {"not JSON", "{openArticleOnSelect: true", false, true},
      {"not an object", "[true]", false, true},
      {"empty", "", false, true},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const std::string path = (dir / "settings.json").string();
    if (c.file) test::writeFile(path, c.file);
    const SettingsRead read = readSettings(path);
    EXPECT_EQ(read.settings.openArticleOnSelect, c.openArticle) << c.name;
    EXPECT_EQ(!read.problem.isOk(), c.problem) << c.name;
  }
}

// A newer build's settings survive a save by this one.
TEST(Settings, ASaveKeepsValuesItDoesNotKnow) {
  test::TempDir dir;
  const std::string path = (dir / "settings.json").string();
  test::writeFile(path, R"({"fromANewerBuild": [1, 2], "openArticleOnSelect": false})");
  Settings settings;
  settings.openArticleOnSelect = true;
  ASSERT_TRUE(writeSettings(path, settings));
  EXPECT_TRUE(readSettings(path).settings.openArticleOnSelect);
  EXPECT_NE(test::readFile(path).find("\"fromANewerBuild\""), std::string::npos);
}

// Every value comes back as written; numbers out of range and unknown words
// take their defaults, leaving the values beside them alone.
TEST(Settings, RoundTripAndValuesOutOfRange) {
  test::TempDir dir;
  const std::string path = (dir / "settings.json").string();
  Settings changed;
  changed.refreshMinutes = 90;
  changed.announce = Announce::desktop;
  changed.popupSeconds = 20;
  changed.keepNews = 500;
  changed.keepDays = 30;
  changed.removeUnread = true;
  changed.browserCommand = "firefox --new-tab %1";
  changed.pageZoomPercent = 150;
  changed.startHidden = true;
  changed.language = "-";
  changed.showToday = false;
  ASSERT_TRUE(writeSettings(path, changed));
  EXPECT_EQ(readSettings(path).settings, changed);

  test::writeFile(path, R"({"refreshMinutes": 0, "popupSeconds": 1e9, "keepNews": -3,
      "announce": "loud", "pageZoomPercent": 2.5, "keepDays": 7})");
  const SettingsRead read = readSettings(path);
  Settings expected;
  expected.keepDays = 7;
  EXPECT_EQ(read.settings, expected);
  EXPECT_TRUE(read.problem.isOk());
}

// The language chosen by name: only a plain file name in Data/ is taken.
TEST(Settings, LanguageFileChosenByName) {
  setProgramFolder("/opt/zp");
  struct Case {
    const char* name;
    const char* file;
  } const cases[] = {
      {"English.lng", "/opt/zp/Data/English.lng"},
      {"Deutsch.lng", "/opt/zp/Data/Deutsch.lng"},
      {"-", ""},  // the built-in texts
      {"../../etc/x.lng", "/opt/zp/Data/English.lng"},
      {".lng", "/opt/zp/Data/English.lng"},
      {"notes.txt", "/opt/zp/Data/English.lng"},
      {"", "/opt/zp/Data/English.lng"},
  };
  for (const Case& c : cases) EXPECT_EQ(languageFileOf(c.name), c.file) << c.name;
}

}  // namespace
}  // namespace zp
