// Where the data folder and the shipped files are, by how the program is laid
// out, and the first start of an installed program.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

// A fake installed layout beside a plain program folder.
class Layout : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is an installed layout: a bin folder with share/zorvik-pelrin beside it.
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/zorvik-pelrin/Data");
    // A build-style program folder that is not named bin.
    fs::create_directories(root / "copied/bin");  // a folder named bin, with no share beside it
    fs::create_directories(root / "build/zorvik-pelrin");
  }
  // Points the program folder back at root, so that locations set by one test through useLocations
  // do not carry over to the next.
  void TearDown() override { setProgramFolder(root.str()); }
  std::string at(const std::string& below) const { return (root.path() / below).string(); }
  // A file with its folders.
  static void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    test::writeFile(path, bytes);
  }
  test::TempDir root;
};

TEST_F(Layout, DecidesTheDataAndShippedFolders) {
  struct Case {
    const char* name;
    const char* executable;  // below root
    // For example, "@xdg" becomes root/xdg, and the expected data folder "@xdg/zorvik-pelrin"
    // becomes root/xdg/zorvik-pelrin.
    const char* xdg;         // "" for unset; a leading '@' for below root
    const char* data;        // --data; "" for none; '@' as above
    const char* expectData;
    const char* expectShipped;
    bool installed;
  } const cases[] = {
      {"BuildFolderIsBoth", "build/zorvik-pelrin", "@xdg", "", "@build/zorvik-pelrin",
       "@build/zorvik-pelrin", false},
      {"BinWithoutShareIsAProgramFolder", "copied/bin", "@xdg", "", "@copied/bin", "@copied/bin",
       false},
      {"InstalledUsesXdgDataHome", "prefix/bin", "@xdg", "", "@xdg/zorvik-pelrin",
       "@prefix/share/zorvik-pelrin", true},
      {"InstalledWithoutXdgUsesHome", "prefix/bin", "", "", "@home/.local/share/zorvik-pelrin",
       "@prefix/share/zorvik-pelrin", true},
      {"RelativeXdgIsIgnored", "prefix/bin", "rel/xdg", "", "@home/.local/share/zorvik-pelrin",
       "@prefix/share/zorvik-pelrin", true},
      {"DataOverridesInstalled", "prefix/bin", "@xdg", "@mine/", "@mine",
       "@prefix/share/zorvik-pelrin", true},
      {"DataOverridesAProgramFolder", "build/zorvik-pelrin", "", "@mine", "@mine",
       "@build/zorvik-pelrin", false},
      {"ExecutableGivenWithDotsAndSlash", "prefix/share/../bin/", "@xdg", "", "@xdg/zorvik-pelrin",
       "@prefix/share/zorvik-pelrin", true},
  };
  auto resolve = [this](const std::string& value) {
    // Values without a leading '@', such as "rel/xdg" or "", are passed on unchanged; the
    // DataOverridesInstalled row passes "@mine/" and expects "@mine", so decideLocations drops the
    // trailing slash.
    return value.starts_with('@') ? at(value.substr(1)) : value;
  };
  for (const Case& c : cases) {
    // Home is always root/home and is never created, so the rows that fall back to home only
    // compare the path string.
    LocationInputs inputs{at(c.executable), resolve(c.xdg), at("home"), resolve(c.data)};
    const Locations got = decideLocations(inputs);
    EXPECT_EQ(got.data, resolve(c.expectData)) << c.name;
    EXPECT_EQ(got.shipped, resolve(c.expectShipped)) << c.name;
    EXPECT_EQ(got.installed, c.installed) << c.name;
  }
}

TEST_F(Layout, RelativeDataFolderIsTakenFromTheWorkingFolder) {
  // A relative --data value is resolved against the current working folder, not against the
  // executable.
  const Locations got = decideLocations({at("prefix/bin"), "", at("home"), "here"});
  EXPECT_EQ(got.data, (fs::current_path() / "here").string());
}

TEST_F(Layout, ShippedFilesAndDataAreReadFromTheirOwnFolders) {
  // Language files come from the shipped folder's Data subfolder; the project, settings, cache and
  // news page come from the data folder.
  useLocations({at("data"), at("prefix/share/zorvik-pelrin"), true});
  EXPECT_EQ(languageFilePath(), at("prefix/share/zorvik-pelrin/Data/English.lng"));
  EXPECT_EQ(languageFileOf("Deutsch.lng"), at("prefix/share/zorvik-pelrin/Data/Deutsch.lng"));
  EXPECT_EQ(projectFilePath(), at("data/Data/Velmora.xml"));
  EXPECT_EQ(settingsPath(), at("data/Data/settings.json"));
  EXPECT_EQ(cacheFolder(), at("data/RSS/"));
  EXPECT_EQ(newsPagePath(), at("data/tempRSS.html"));
}

class FirstStart : public Layout {
 protected:
  void SetUp() override {
    Layout::SetUp();
    const fs::path share = root.path() / "prefix/share/zorvik-pelrin";
    // The shipped tree holds a starter project, a language file, a sample and an image; the data
    // folder under xdg does not exist yet.
    put(share / "Data/Velmora.xml", "starter project");
    put(share / "Data/English.lng", "texts");
    put(share / "Samples/welcome-feed.xml", "sample feed");
    put(share / "Images/newFeedItem.gif", "picture");
    useLocations({at("xdg/zorvik-pelrin"), share.string(), true});
  }
};

TEST_F(FirstStart, CopiesTheStarterProjectIntoAnEmptyDataFolder) {
  ASSERT_TRUE(prepareDataFolder());
  EXPECT_EQ(test::readFile(root.path() / "xdg/zorvik-pelrin/Data/Velmora.xml"), "starter project");
  EXPECT_EQ(test::readFile(root.path() / "xdg/zorvik-pelrin/Samples/welcome-feed.xml"),
            "sample feed");
  EXPECT_EQ(test::readFile(root.path() / "xdg/zorvik-pelrin/Images/newFeedItem.gif"), "picture");
  EXPECT_TRUE(fs::is_directory(root.path() / "xdg/zorvik-pelrin/RSS"));
  // The language file stays where it was shipped, so an upgrade brings new texts.
  EXPECT_FALSE(fs::exists(root.path() / "xdg/zorvik-pelrin/Data/English.lng"));
}

TEST_F(FirstStart, NeverReplacesTheUsersProject) {
  put(root.path() / "xdg/zorvik-pelrin/Data/Velmora.xml", "mine");
  ASSERT_TRUE(prepareDataFolder());
  EXPECT_EQ(test::readFile(root.path() / "xdg/zorvik-pelrin/Data/Velmora.xml"), "mine");
  // When a project is already there, nothing else is copied either: the Samples folder stays
  // absent.
  EXPECT_FALSE(fs::exists(root.path() / "xdg/zorvik-pelrin/Samples"));
}

TEST_F(FirstStart, SaysWhenTheDataFolderCannotBeMade) {
  // A plain file stands where the data folder's parent should be, so the folder cannot be created
  // and prepareDataFolder reports false.
  test::writeFile(root.path() / "blocker", "a file where a folder should be");
  useLocations({at("blocker/zorvik-pelrin"), shippedFolder(), true});
  EXPECT_FALSE(prepareDataFolder());
}

TEST_F(FirstStart, LeavesAProgramFolderAsItIs) {
  // Under a program-folder layout, which is not installed, nothing is copied, and the folder
  // created empty in SetUp stays empty.
  setProgramFolder(at("build/zorvik-pelrin"));
  ASSERT_TRUE(prepareDataFolder());
  EXPECT_TRUE(fs::is_empty(root.path() / "build/zorvik-pelrin"));
}

}  // namespace
}  // namespace zp
