// A project file that does not load is never written over: the window asks
// first, and until the user has chosen, the file and its backup stay as they
// were.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "base/DataLocations.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ProjectTree.h"

namespace zp::test {
namespace {

// A readable project with one top entry titled "Kept". It serves as the backup that
// TheLastGoodCopyIsOpenedAndTheBadFileKeptAside expects to open.
const std::string kGoodCopy =
    "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject><webPage><title>Kept</title>"
    "<url>http://127.0.0.1:9/</url></webPage></NewsProject>";

// Opens depth folder/items pairs, then closes them in reverse. Depth 2 gives folder, items,
// folder, items, then the two closing pairs.
std::string nestedFolders(int depth) {
  std::string body;
  for (int i = 0; i < depth; ++i) body += "<folder><title>F</title><items>";
  for (int i = 0; i < depth; ++i) body += "</items></folder>";
  return body;
}

struct BadFile {
  const char* name;
  std::string bytes;
};

// Each entry fails to load for its own reason, while every one starts with the same XML
// declaration as the good copy.
const BadFile kBadFiles[] = {
    {"bare ampersand",
     "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject><folder><title>A & B</title>"
     "</folder></NewsProject>"},
    {"nested past the reader's limit",
     "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>" + nestedFolders(600) +
         "</NewsProject>"},
    {"no project element", "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<opml/>"},
    {"an element with too many attributes",
     [] {
       // 1100 attributes a0 to a1099 on a single folder element.
       std::string tag = "<folder";
       for (int i = 0; i < 1100; ++i) tag += " a" + std::to_string(i) + "='x'";
       return "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>" + tag +
              "><title>F</title></folder></NewsProject>";
     }()},
};

// The chooser returns the offered option's index: 0 for the good copy, 1 for an empty project and
// 2 to quit. This holds only when a backup is offered.
enum Choice { kCopy, kEmpty, kQuit };

class ProjectStart : public ::testing::Test {
 protected:
  std::filesystem::path projectFile() const { return f.dir / "Data/Velmora.xml"; }
  std::filesystem::path backup() const { return f.dir / "Data/Velmora.xml.bak"; }
  // Files moved aside as unreadable.
  std::vector<std::filesystem::path> setAside() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir / "Data"))
      if (entry.path().filename().string().starts_with("Velmora.xml.unreadable-"))
        found.push_back(entry.path());
    return found;
  }
  // Starts the window on bytes with a good backup beside them; the choice
  // is made once the files were checked as the question stands.
  void startOn(const BadFile& bad, Choice choice) {
    writeFile(projectFile(), bad.bytes);
    writeFile(backup(), kGoodCopy);
    // choice is captured by value. During the question, the chooser calls saveProject and checks
    // that the project file, its backup and the set-aside list are all unchanged.
    f.chooser = [&, choice](const QString&, const QStringList& offered) {
      ++asked;
      offeredChoices = offered;
      statusWhileAsked = f.window->statusLabel()->text();
      f.window->saveProject();  // as an edit would: it must not write
      EXPECT_EQ(readFile(projectFile()), bad.bytes);
      EXPECT_EQ(readFile(backup()), kGoodCopy);
      EXPECT_TRUE(setAside().empty());
      return choice == kCopy ? 0 : choice == kEmpty ? 1 : 2;
    };
    // start() runs the chooser while it loads the project, so asked and the captured values are
    // set when it returns.
    f.start();
  }

  WindowFixture f;
  int asked = 0;
  QStringList offeredChoices;
  QString statusWhileAsked;
};

TEST_F(ProjectStart, QuittingLeavesTheFileAndItsBackupAsTheyWere) {
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    // Pending events are processed before the previous window is dropped, and the counters and
    // messages are cleared, so each bad file starts alone.
    WindowFixture::settle();
    f.window.reset();
    f.messages.clear();
    asked = 0;
    startOn(bad, kQuit);
    EXPECT_EQ(asked, 1);
    // Three choices appear only because a readable backup sits beside the bad file.
    EXPECT_EQ(offeredChoices.size(), 3) << "the good copy is offered";
    EXPECT_TRUE(f.waitFor([&] { return !f.window->isVisible(); }));
    EXPECT_EQ(readFile(projectFile()), bad.bytes);
    EXPECT_EQ(readFile(backup()), kGoodCopy);
    EXPECT_TRUE(setAside().empty());
  }
}

TEST_F(ProjectStart, TheLastGoodCopyIsOpenedAndTheBadFileKeptAside) {
  f.useShippedLanguageFile();
  startOn(kBadFiles[0], kCopy);
  ASSERT_EQ(asked, 1);
  EXPECT_EQ(statusWhileAsked, "  Ready ...");  // the window behind speaks the user's language
  EXPECT_TRUE(f.messages.front().contains("Velmora.xml")) << "the question names the file";
  ASSERT_EQ(projectTopCount(f.window->tree()), 1);
  EXPECT_EQ(projectTop(f.window->tree(), 0)->text(0), "Kept");
  EXPECT_EQ(readFile(projectFile()), kGoodCopy);
  const auto aside = setAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside.front()), kBadFiles[0].bytes);
  // Saving works again, and keeps what it replaces as the backup.
  std::filesystem::remove(backup());
  f.window->saveProject();
  EXPECT_EQ(readFile(backup()), kGoodCopy);
}

TEST_F(ProjectStart, AnEmptyProjectStartsOnceTheBadFileIsAside) {
  startOn(kBadFiles[1], kEmpty);
  ASSERT_EQ(asked, 1);
  EXPECT_EQ(projectTopCount(f.window->tree()), 0);
  EXPECT_FALSE(std::filesystem::exists(projectFile()));
  const auto aside = setAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside.front()), kBadFiles[1].bytes);
  f.window->saveProject();
  EXPECT_TRUE(std::filesystem::exists(projectFile()));
}

TEST_F(ProjectStart, WithoutAGoodCopyOnlyAnEmptyProjectOrQuittingIsOffered) {
  // No backup is written here, so the copy option is absent and index 0 means an empty project.
  writeFile(f.dir / "Data/Velmora.xml", kBadFiles[0].bytes);
  f.chooser = [&](const QString&, const QStringList& offered) {
    offeredChoices = offered;
    return 0;  // an empty project
  };
  f.start();
  EXPECT_EQ(offeredChoices.size(), 2);
  // Even without a backup, the bad file is moved aside before the empty project starts.
  EXPECT_EQ(setAside().size(), 1u);
}

}  // namespace
}  // namespace zp::test
