// The project file: its exact layout, the reader's rules, atomic saves and the
// stored password.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>

#include "base/DataLocations.h"
#include "project/PasswordVault.h"
#include "project/ProjectCopies.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using test::TempDir;

std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  return names;
}

class ProjectFile : public ::testing::Test {
 protected:
  TempDir dir;
  PasswordVault vault{(dir / "key").string()};
  std::string file = (dir / "Velmora.xml").string();
};

TEST_F(ProjectFile, AsciiProjectHasTheExactLayout) {
  clsProject project;
  clsItem& outer = project.objColItems.Add(kFolder, "Outer", "", "", "");
  clsItem& inner = outer.objColItems.Add(kFolder, "Inner", "", "", "");
  inner.objColItems.Add(kChannel, "Feed", "http://h/f-1.xml", "me", "");
  project.objColItems.Add(kWebPage, "Page", "http://h/", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  EXPECT_EQ(test::readFile(file),
            "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n"
            "<NewsProject>\r\n"
            "  <folder>\r\n\r\n"
            "    <title><![CDATA[Outer]]></title>\r\n\r\n"
            "    <items>\r\n\r\n"
            "  <folder>\r\n\r\n"
            "    <title><![CDATA[Inner]]></title>\r\n\r\n"
            "    <items>\r\n\r\n"
            "  <rss>\r\n\r\n"
            "    <title><![CDATA[Feed]]></title>\r\n\r\n"
            "    <url><![CDATA[http://h/f-1.xml]]></url>\r\n\r\n"
            "    <user><![CDATA[me]]></user>\r\n\r\n"
            "    <password><![CDATA[]]></password>\r\n\r\n"
            "    <localFile><![CDATA[httphf1.xml.RSS]]></localFile>\r\n\r\n"
            "  </rss>\r\n\r\n"
            "    </items>\r\n\r\n"
            "  </folder>\r\n\r\n"
            "    </items>\r\n\r\n"
            "  </folder>\r\n\r\n"
            "  <webPage>\r\n\r\n"
            "    <title><![CDATA[Page]]></title>\r\n\r\n"
            "    <url><![CDATA[http://h/]]></url>\r\n\r\n"
            "  </webPage>\r\n\r\n"
            "</NewsProject>\r\n");
  clsProject empty;
  ASSERT_TRUE(empty.Save(file, vault));
  EXPECT_EQ(test::readFile(file),
            "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>\r\n</NewsProject>\r\n");
}

TEST_F(ProjectFile, TitlesAndAddressesRoundTrip) {
  const std::string values[] = {"a < b & c", "Grüße café",   "x ]]> y",  "]]>]]>",
                                "中文新闻",  "emoji 😀 here", "tab\there"};
  clsProject project;
  for (const std::string& v : values) {
    clsItem& folder = project.objColItems.Add(kFolder, v, "", "", "");
    folder.objColItems.Add(kChannel, v, "http://h/?q=" + v, v, v);
  }
  ASSERT_TRUE(project.Save(file, vault));
  EXPECT_EQ(test::readFile(file).find("\xE4\xB8"), std::string::npos);  // no UTF-8 on disk
  clsProject back;
  ASSERT_TRUE(back.Load(file, vault));
  ASSERT_EQ(back.objColItems.Count(), static_cast<int>(std::size(values)));
  int i = 1;
  for (const std::string& v : values) {
    const clsItem& folder = *back.objColItems.Item(i++);
    EXPECT_EQ(folder.strTitle, v);
    const clsItem& ch = *folder.objColItems.Item(1);
    EXPECT_EQ(ch.intType, kChannel);
    EXPECT_EQ(ch.strTitle, v);
    EXPECT_EQ(ch.strURL, "http://h/?q=" + v);
    EXPECT_EQ(ch.strUser, v);
    EXPECT_EQ(ch.strPassword, v);
  }
}

TEST_F(ProjectFile, ReaderRules) {
  clsProject project;
  ASSERT_TRUE(project.Load(test::dataFile("projects/any-order-and-extras.xml").string(), vault));
  ASSERT_EQ(project.objColItems.Count(), 3);
  const clsItem& imported = *project.objColItems.Item(1);
  EXPECT_EQ(imported.intType, kFolder);  // opml reads as a folder
  const clsItem& feed = *imported.objColItems.Item(1);
  EXPECT_EQ(feed.strTitle, "Feed");
  EXPECT_EQ(feed.strURL, "http://h/feed");
  EXPECT_EQ(feed.strUser, "me");
  EXPECT_EQ(feed.strPassword, "plain-secret");  // a plain password is used as it is
  EXPECT_EQ(project.objColItems.Item(2)->strTitle, "Page, later title");
  const clsItem& channel = *project.objColItems.Item(3);
  EXPECT_EQ(channel.strTitle, "Channel & more");
  EXPECT_EQ(channel.objColItems.Count(), 0);  // items only below folders

  clsProject other;
  EXPECT_FALSE(other.Load(test::dataFile("projects/other-root.xml").string(), vault));
  clsProject empty;
  EXPECT_TRUE(empty.Load(test::dataFile("projects/empty-root.xml").string(), vault));
  clsProject missing;
  EXPECT_FALSE(missing.Load((dir / "none.xml").string(), vault));
}

// A channel's own refresh interval is an element older readers skip; one
// without it has the user's.
TEST_F(ProjectFile, ChannelsOwnRefreshIntervalRoundTrips) {
  clsProject project;
  ASSERT_TRUE(project.Load(test::dataFile("projects/refresh-intervals.xml").string(), vault));
  const std::vector<int> expected = {90,
                                     clsItem::kRefreshNever,
                                     clsItem::kRefreshByDefault,
                                     clsItem::kRefreshByDefault,
                                     clsItem::kRefreshByDefault,
                                     24 * 60,
                                     clsItem::kRefreshByDefault};
  auto intervals = [](const clsProject& p) {
    std::vector<int> out;
    for (const clsItem& item : p.objColItems) out.push_back(item.refreshMinutes);
    return out;
  };
  EXPECT_EQ(intervals(project), expected);
  ASSERT_TRUE(project.Save(file, vault));
  const std::string text = test::readFile(file);
  EXPECT_NE(text.find("    <localFile><![CDATA[httpha.RSS]]></localFile>\r\n\r\n"
                      "    <refreshMinutes><![CDATA[90]]></refreshMinutes>\r\n\r\n  </rss>"),
            std::string::npos);
  EXPECT_NE(text.find("<refreshMinutes><![CDATA[never]]></refreshMinutes>"), std::string::npos);
  // Only the two channels with one of their own, and the one clamped, write it.
  std::size_t written = 0;
  for (std::size_t at = text.find("<refreshMinutes>"); at != std::string::npos;
       at = text.find("<refreshMinutes>", at + 1))
    ++written;
  EXPECT_EQ(written, 3u);
  clsProject again;
  ASSERT_TRUE(again.Load(file, vault));
  EXPECT_EQ(intervals(again), expected);
}

// Folders take two elements a level in the file: a tree far deeper than any
// reader keeps (an OPML import alone brings 254 levels) loads again.
TEST_F(ProjectFile, DeeplyNestedFoldersLoadAgain) {
  constexpr int kDepth = kMaxFolderDepth;
  clsProject project;
  colItems* level = &project.objColItems;
  for (int i = 0; i < kDepth; ++i)
    level = &level->Add(kFolder, "F" + std::to_string(i), "", "", "").objColItems;
  level->Add(kChannel, "Deep", "http://h/deep", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  clsProject again;
  ASSERT_TRUE(again.Load(file, vault));
  int depth = 0;
  for (const colItems* items = &again.objColItems;
       items->Count() > 0 && items->Item(1)->intType == kFolder;
       items = &items->Item(1)->objColItems)
    ++depth;
  EXPECT_EQ(depth, kDepth);
}

// Entities nested in entities, as a bomb nests them: the text they make is
// cut as a feed's is, and the rest of the project loads.
TEST_F(ProjectFile, NestedEntitiesAreCutNotRefused) {
  std::string declarations = "<!ENTITY e0 'xxxxxxxxxx'>";
  for (int i = 1; i <= 9; ++i) {
    declarations += "<!ENTITY e" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) declarations += "&e" + std::to_string(i - 1) + ";";
    declarations += "'>";
  }
  for (const char* title : {"&e1;", "&e9;"}) {
    test::writeFile(file,
                    "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<!DOCTYPE NewsProject [" +
                        declarations + "]><NewsProject><folder><title>A " + title +
                        " B</title></folder><webPage><title>Kept</title>"
                        "<url>http://h/</url></webPage></NewsProject>");
    clsProject project;
    ASSERT_TRUE(project.Load(file, vault)) << title;
    const std::string& expanded = project.objColItems.Item(1)->strTitle;
    EXPECT_TRUE(expanded.starts_with("A xxxxxxxxxx")) << title;
    EXPECT_LE(expanded.size(), 4u * 1024 * 1024 + 4) << title;
    EXPECT_EQ(project.objColItems.Item(2)->strTitle, "Kept") << title;
  }
}

TEST_F(ProjectFile, KeysAreFreshOnEveryLoad) {
  clsProject project;
  project.objColItems.Add(kFolder, "F", "", "", "").objColItems.Add(kChannel, "C", "u", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  clsProject first, second;
  ASSERT_TRUE(first.Load(file, vault));
  ASSERT_TRUE(second.Load(file, vault));
  const std::string& folderKey = first.objColItems.Item(1)->strKey;
  const std::string& channelKey = first.objColItems.Item(1)->objColItems.Item(1)->strKey;
  EXPECT_EQ(std::stoi(channelKey.substr(3)), std::stoi(folderKey.substr(3)) + 1);  // parents first
  EXPECT_NE(second.objColItems.Item(1)->strKey, folderKey);
}

TEST_F(ProjectFile, FailedSaveLeavesTheOldFileByteIdentical) {
  if (geteuid() == 0) {
    const char* why =
        "SKIPPED as root, who may write into a read-only folder; "
        "SaveOnAFullDiskLeavesTheOldFileByteIdentical covers a failed save for root";
    std::cout << why << std::endl;  // shows in the ctest log too
    GTEST_SKIP() << why;
  }
  clsProject project;
  project.objColItems.Add(kFolder, "old", "", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  std::string before = test::readFile(file);
  project.objColItems.Add(kFolder, "new", "", "", "");
  chmod(dir.str().c_str(), 0555);
  EXPECT_FALSE(project.Save(file, vault));
  chmod(dir.str().c_str(), 0755);
  EXPECT_EQ(test::readFile(file), before);
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{"Velmora.xml"});  // no temporary file left
}

// A full disk, simulated with a file size limit, which holds for root too.
TEST_F(ProjectFile, SaveOnAFullDiskLeavesTheOldFileByteIdentical) {
  clsProject project;
  project.objColItems.Add(kFolder, "old", "", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  std::string before = test::readFile(file);
  project.objColItems.Add(kFolder, std::string(64 * 1024, 'x'), "", "", "");
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const Status saved = project.Save(file, vault);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(saved, Status(Failure::writeFailed, EFBIG)) << saved.text();
  EXPECT_EQ(saved.text(), file);
  EXPECT_EQ(test::readFile(file), before);
  // No temporary file left; the copies of the old file were kept first.
  std::vector<std::string> files = filesIn(dir);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Velmora.xml", "Velmora.xml.bak",
                                             "Velmora.xml.bak-" + today()}));
}

// Every save keeps the file it replaces as the backup, and as the day's copy
// when the day has none; three days' copies are kept.
TEST_F(ProjectFile, SavesKeepTheReplacedFileAsBackupAndDaysCopies) {
  clsProject project;
  project.objColItems.Add(kFolder, "first", "", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  EXPECT_TRUE(projectCopies(file).empty()) << "nothing was replaced";
  const std::string first = test::readFile(file);
  project.objColItems.Add(kFolder, "second", "", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  EXPECT_EQ(test::readFile(file + ".bak"), first);
  EXPECT_EQ(test::readFile(file + ".bak-" + today()), first);
  for (const char* day : {"2026-01-01", "2026-01-02", "2026-01-03"})
    ASSERT_TRUE(keepProjectCopies(file, day));
  EXPECT_EQ(projectCopies(file),
            (std::vector<std::string>{file + ".bak", file + ".bak-" + today(),
                                      file + ".bak-2026-01-03", file + ".bak-2026-01-02"}));
}

// A text the reader would refuse is never written: the next start would
// lose the whole project.
TEST_F(ProjectFile, ATextThatWouldNotReadBackIsNotWritten) {
  clsProject project;
  project.objColItems.Add(kFolder, "old", "", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  const std::string before = test::readFile(file);
  colItems* level = &project.objColItems;
  for (int i = 0; i < 600; ++i) level = &level->Add(kFolder, "F", "", "", "").objColItems;
  EXPECT_EQ(project.Save(file, vault).failure(), Failure::writeFailed);
  EXPECT_EQ(test::readFile(file), before);
}

TEST_F(ProjectFile, FailedSaveIntoMissingFolderReturnsFalse) {
  clsProject project;
  EXPECT_FALSE(project.Save((dir / "missing" / "Velmora.xml").string(), vault));
}

TEST_F(ProjectFile, PlainPasswordIsStoredProtectedAtTheNextSave) {
  test::writeFile(file,
                  "<?xml version='1.0' encoding='iso-8859-1' ?><NewsProject><rss><title>C</title>"
                  "<password><![CDATA[hunter2]]></password></rss></NewsProject>");
  clsProject project;
  ASSERT_TRUE(project.Load(file, vault));
  EXPECT_EQ(project.objColItems.Item(1)->strPassword, "hunter2");
  ASSERT_TRUE(project.Save(file, vault));
  std::string saved = test::readFile(file);
  EXPECT_EQ(saved.find("hunter2"), std::string::npos);
  EXPECT_NE(saved.find(PasswordVault::kMarker), std::string::npos);

  clsProject same;
  ASSERT_TRUE(same.Load(file, vault));
  EXPECT_EQ(same.objColItems.Item(1)->strPassword, "hunter2");
  PasswordVault otherUser((dir / "other-key").string());
  otherUser.protect("make the other key");
  clsProject foreign;
  ASSERT_TRUE(foreign.Load(file, otherUser));
  EXPECT_EQ(foreign.objColItems.Item(1)->strPassword, "");
}

TEST_F(ProjectFile, FilesBelowTheProgramFolderAreStoredRelativeToIt) {
  setProgramFolder((dir / "prog").string());
  const std::string inside = "file://" + (dir / "prog/Samples/a.xml").string();
  const std::string outside = "file://" + (dir / "elsewhere/b.xml").string();
  clsProject project;
  project.objColItems.Add(kChannel, "In", inside, "", "");
  project.objColItems.Add(kChannel, "Out", outside, "", "");
  project.objColItems.Add(kChannel, "Web", "http://h/prog/c.xml", "", "");
  ASSERT_TRUE(project.Save(file, vault));
  const std::string text = test::readFile(file);
  EXPECT_NE(text.find("<url><![CDATA[file:Samples/a.xml]]></url>"), std::string::npos);
  EXPECT_NE(text.find("<url><![CDATA[" + outside + "]]></url>"), std::string::npos);
  // Read back from a program folder that has moved, it names the file there.
  setProgramFolder((dir / "moved").string());
  clsProject again;
  ASSERT_TRUE(again.Load(file, vault));
  EXPECT_EQ(again.objColItems.Item(1)->strURL, "file://" + (dir / "moved/Samples/a.xml").string());
  EXPECT_EQ(again.objColItems.Item(2)->strURL, outside);
  EXPECT_EQ(again.objColItems.Item(3)->strURL, "http://h/prog/c.xml");
}

}  // namespace
}  // namespace zp
