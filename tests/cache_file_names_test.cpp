// Which cache file each channel reads: different addresses never share one,
// the same address always does, and a name once given stays with its channel.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/CacheFileNames.h"
#include "project/ChannelRefresh.h"
#include "project/Opml.h"
#include "project/PasswordVault.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using test::TempDir;

class CacheFileNames : public ::testing::Test {
 public:  // the cases of a table build through it
  void SetUp() override {
    std::filesystem::create_directories(dir / "RSS");
    std::filesystem::create_directories(dir / "feed" / "a");
    // Cache files are placed under this folder's RSS directory.
    setProgramFolder(dir.str());
    // Both addresses reduce to the same plain name: ...feedab.xml.RSS
    test::writeFile(dir / "feed" / "ab.xml", feedTitled("Joined"));
    test::writeFile(dir / "feed" / "a" / "b.xml", feedTitled("Nested"));
  }
  // Returns a feed with a single item, named after the title, so that each cache file reveals
  // which feed it holds.
  static std::string feedTitled(const std::string& title) {
    return "<rss><channel><title>" + title + "</title><item><title>News of " + title +
           "</title><link>http://h/" + title + "</link></item></channel></rss>";
  }
  std::string joined() const { return "file://" + (dir / "feed" / "ab.xml").string(); }
  std::string nested() const { return "file://" + (dir / "feed" / "a" / "b.xml").string(); }
  // The feed title the channel reads from its own cache file, never fetching.
  static std::string cachedTitle(clsItem& channel) {
    // A fresh item built from the channel's particulars, so the answer comes from the file on disk
    // and not from news the channel already holds in memory.
    clsItem reader;
    channelItemOf(particularsOf(channel), reader);
    if (!fileExists(reader.localPath()) || !reader.Load(false)) return "no cache file";
    // Collections count from 1.
    return reader.objRSS.objColChannels.Item(1)->strTitle;
  }
  // Walks only top items and their direct children, in tree order. In "AddedThenSaved", the joined
  // channel inside folder F comes first and the nested one second.
  std::vector<clsItem*> channels(const clsProject& project) const {
    std::vector<clsItem*> out;
    for (clsItem& top : project.objColItems) {
      if (top.intType == kChannel) out.push_back(&top);
      for (clsItem& child : top.objColItems)
        if (child.intType == kChannel) out.push_back(&child);
    }
    return out;
  }
  // The project as the next start reads it.
  void saveAndLoad(clsProject& project, clsProject& back) {
    ASSERT_TRUE(project.Save(file, vault));
    ASSERT_TRUE(back.Load(file, vault));
  }
  // Writes a project file with one rss entry per (address, localFile) pair; the localFile is
  // copied in as given, unchecked.
  std::string projectFileWith(const std::vector<std::pair<std::string, std::string>>& channels) {
    std::string text = "<?xml version='1.0' encoding='iso-8859-1' ?><NewsProject>";
    for (const auto& [url, localFile] : channels)
      text += "<rss><title>T</title><url><![CDATA[" + url + "]]></url><localFile><![CDATA[" +
              localFile + "]]></localFile></rss>";
    return text + "</NewsProject>";
  }

  TempDir dir;
  PasswordVault vault{(dir / "key").string()};
  std::string file = (dir / "Velmora.xml").string();
};

// Every way a channel comes into the project: each reads its own news.
TEST_F(CacheFileNames, CollidingAddressesKeepTheirOwnNews) {
  // Each case brings both channels into the project in its own way. The fixture is passed in so
  // the lambdas can reach joined(), file and vault.
  struct Case {
    const char* name;
    std::function<void(CacheFileNames&, clsProject&)> build;
  };
  const std::vector<Case> cases = {
      {"AddedThenSaved",
       [](CacheFileNames& f, clsProject& p) {
         clsItem& folder = p.objColItems.Add(kFolder, "F", "", "", "");
         folder.objColItems.Add(kChannel, "", f.joined(), "", "");
         p.objColItems.Add(kChannel, "", f.nested(), "", "");
         ASSERT_TRUE(p.Save(f.file, f.vault));  // as the window saves after an add
       }},
      {"OldProjectFileGaveBothThePlainName",
       [](CacheFileNames& f, clsProject& p) {
         // The probe is used only to compute the plain name of the joined address, which the
         // nested address shares.
         clsItem probe;
         probe.intType = kChannel;
         probe.strURL = f.joined();
         const std::string plain = probe.plainLocalFile();
         // Both entries carry the same name, so loading alone must split them.
         test::writeFile(f.file, f.projectFileWith({{f.joined(), plain}, {f.nested(), plain}}));
         ASSERT_TRUE(p.Load(f.file, f.vault));
       }},
      {"ImportedFromOpml",
       [](CacheFileNames& f, clsProject& p) {
         p.objColItems.Add(kChannel, "", f.joined(), "", "");
         OpmlOutline outline;
         outline.type = kChannel;
         outline.address = f.nested();
         // The import adds only the nested channel, and exactly once.
         ASSERT_EQ(importOpml(p, "", {outline}).added.size(), 1u);
       }},
      {"AddressEditedIntoACollision",
       [](CacheFileNames& f, clsProject& p) {
         p.objColItems.Add(kChannel, "", f.joined(), "", "");
         clsItem& edited = p.objColItems.Add(kChannel, "", "http://h/elsewhere.xml", "", "");
         ASSERT_TRUE(p.Save(f.file, f.vault));
         // The address changes after a save has already named the channel, and the next save must
         // give it a name of its own.
         edited.strURL = f.nested();
         ASSERT_TRUE(p.Save(f.file, f.vault));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The RSS folder is emptied between cases, so no case can read a file written by another.
    std::filesystem::remove_all(dir / "RSS");
    std::filesystem::create_directories(dir / "RSS");
    clsProject project;
    c.build(*this, project);
    // An ASSERT inside build only leaves the lambda, so a fatal failure is checked here to end the
    // test.
    if (HasFatalFailure()) return;
    const std::vector<clsItem*> all = channels(project);
    ASSERT_EQ(all.size(), 2u);
    clsItem& first = *all[0];
    clsItem& second = *all[1];
    ASSERT_EQ(first.strURL, joined());
    ASSERT_EQ(second.strURL, nested());
    EXPECT_EQ(first.LocalFile(), first.plainLocalFile()) << "the first keeps the plain name";
    EXPECT_EQ(second.plainLocalFile(), first.plainLocalFile());
    // The stem is the plain name without its 4-byte ".RSS".
    const std::string stem = first.plainLocalFile().substr(
        0, first.plainLocalFile().size() - std::string(".RSS").size());
    // For the plain name "httphfeedab.xml.RSS", the second name must have the form
    // "httphfeedab.xml-0123abcd.RSS": stem, dash, 8 hex digits, then ".RSS".
    EXPECT_TRUE(std::regex_match(second.LocalFile(), std::regex(stem + "-[0-9a-f]{8}\\.RSS")))
        << second.LocalFile();
    // Loading writes the cache file under the name given; Clear then empties the news in memory.
    ASSERT_TRUE(first.Load(true));
    first.Clear();
    ASSERT_TRUE(second.Load(true));
    second.Clear();
    EXPECT_EQ(cachedTitle(first), "Joined");
    EXPECT_EQ(cachedTitle(second), "Nested");
    // Its side files follow the name it was given.
    EXPECT_EQ(second.statePath(), second.localPath() + ".state");
    // Every side file takes the hashed name as its base, so no side file can be shared with the
    // first channel either.
    EXPECT_EQ(second.storedFiles(),
              (std::vector<std::string>{second.localPath(), second.statePath(), second.iconPath(),
                                        second.rowsPath()}));
    EXPECT_NE(second.localPath(), first.localPath());
  }
}

TEST_F(CacheFileNames, TheSameAddressStillSharesOneFile) {
  clsProject project;
  clsItem& one = project.objColItems.Add(kChannel, "", joined(), "", "");
  clsItem& other = project.objColItems.Add(kChannel, "", nested(), "", "");
  clsItem& twin = project.objColItems.Add(kChannel, "", joined(), "", "");
  clsItem& otherTwin = project.objColItems.Add(kChannel, "", nested(), "", "");
  // Twins with the same address are given one name, and different addresses still get different
  // names.
  project.assignLocalFiles();
  EXPECT_EQ(twin.LocalFile(), one.LocalFile());
  EXPECT_EQ(otherTwin.LocalFile(), other.LocalFile());
  EXPECT_NE(other.LocalFile(), one.LocalFile());
  ASSERT_TRUE(other.Load(true));
  other.Clear();
  EXPECT_EQ(cachedTitle(otherTwin), "Nested");
  // The file stays while the twin uses it, and goes with the last of them.
  const std::string shared = other.localPath();
  // The shared file is deleted only when the last channel using it goes.
  project.removeItem(other.strKey);
  EXPECT_TRUE(fileExists(shared));
  project.removeItem(otherTwin.strKey);
  EXPECT_FALSE(fileExists(shared));
}

// A refresh that ended after its channel was removed wrote the hashed name.
TEST_F(CacheFileNames, FilesOfARemovedHashedChannelGo) {
  clsProject project;
  clsItem& one = project.objColItems.Add(kChannel, "", joined(), "", "");
  clsItem& other = project.objColItems.Add(kChannel, "", nested(), "", "");
  project.assignLocalFiles();
  ASSERT_TRUE(one.Load(true) && other.Load(true));
  const std::string kept = one.localPath(), gone = other.localPath();
  project.removeItem(other.strKey);
  // Simulates a refresh finishing late and writing the removed channel's hashed name after its
  // removal.
  test::writeFile(gone, feedTitled("Late"));
  // Given the address, the call finds the hashed file as well, even though no channel holds that
  // name any more.
  project.removeUnusedChannelFiles(nested());
  EXPECT_FALSE(fileExists(gone));
  EXPECT_TRUE(fileExists(kept)) << "another address's file";
}

// A localFile read from the project file is kept even when it is not the address's plain name.
TEST_F(CacheFileNames, LocalFileReadBackIsKept) {
  test::writeFile(file, projectFileWith({{joined(), "mine.RSS"}}));
  clsProject project;
  ASSERT_TRUE(project.Load(file, vault));
  clsItem& channel = *channels(project).at(0);
  EXPECT_EQ(channel.LocalFile(), "mine.RSS");
  ASSERT_TRUE(channel.Load(true));
  EXPECT_TRUE(fileExists((dir / "RSS" / "mine.RSS").string()));
  EXPECT_EQ(channel.statePath(), (dir / "RSS" / "mine.RSS.state").string());
  // A channel added later at another address whose plain name is that one
  // does not take it.
  test::writeFile(file, projectFileWith({{joined(), "httpmine.RSS"}}));
  clsProject again;
  ASSERT_TRUE(again.Load(file, vault));
  clsItem& added = again.objColItems.Add(kChannel, "", "http://mine/", "", "");  // httpmine.RSS
  ASSERT_TRUE(again.Save(file, vault));
  EXPECT_EQ(channels(again).at(0)->LocalFile(), "httpmine.RSS");
  // The plain name is taken, so the new channel falls back to the hashed name.
  EXPECT_EQ(added.LocalFile(), hashedLocalFile(added));
}

TEST_F(CacheFileNames, HostileLocalFileIsIgnored) {
  // Each name is refused by isUsableLocalFile, and a channel loaded with it falls back to its
  // plain name.
  const std::vector<std::pair<const char*, std::string>> names = {
      {"ParentFolder", "../x.RSS"},
      {"Separator", "a/b.RSS"},
      {"Backslash", "a\\b.RSS"},
      {"DotDotInside", "a..RSS"},
      {"Delete",
       "a\x7f"
       "b.RSS"},
      {"LineEnd", "a\nb.RSS"},
      {"Tab", "a\tb.RSS"},
      {"TooLong", std::string(300, 'a') + ".RSS"},
      {"NotACacheFile", "notes.txt"},
      {"OnlyTheSuffix", ".RSS"},
  };
  for (const auto& [name, localFile] : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(isUsableLocalFile(localFile));
    test::writeFile(file, projectFileWith({{joined(), localFile}}));
    clsProject project;
    ASSERT_TRUE(project.Load(file, vault));
    clsItem& channel = *channels(project).at(0);
    EXPECT_EQ(channel.LocalFile(), channel.plainLocalFile());
  }
  // Not even XML may carry these, but a name never holds them either.
  EXPECT_FALSE(
      isUsableLocalFile("a\x01"
                        "b.RSS"));
  // The length is given as 7 so the NUL stays inside the string.
  EXPECT_FALSE(isUsableLocalFile(std::string("a\0b.RSS", 7)));
  // The hashed form itself passes.
  EXPECT_TRUE(isUsableLocalFile("httphfeedab.xml-0123abcd.RSS"));
}

TEST_F(CacheFileNames, NamesStayAcrossSavesLoadsAndMoves) {
  clsProject project;
  clsItem& folder = project.objColItems.Add(kFolder, "F", "", "", "");
  folder.objColItems.Add(kChannel, "", joined(), "", "");
  project.objColItems.Add(kChannel, "", nested(), "", "");
  clsProject back;
  saveAndLoad(project, back);
  std::vector<std::string> names;
  for (clsItem* c : channels(project)) names.push_back(c->LocalFile());
  ASSERT_NE(names[0], names[1]);
  std::vector<std::string> loaded;
  for (clsItem* c : channels(back)) loaded.push_back(c->LocalFile());
  EXPECT_EQ(loaded, names);
  for (clsItem* c : channels(back)) ASSERT_TRUE(c->Load(true));
  // The hashed channel moves first in tree order: it keeps its name and news.
  clsItem* nestedChannel = channels(back).at(1);
  // After the move the nested channel comes first in tree order; moved[0] below is that channel.
  ASSERT_EQ(back.moveItem(nestedChannel->strKey, "", back.objColItems.Item(1)->strKey),
            clsProject::MoveOutcome::moved);
  clsProject third;
  saveAndLoad(back, third);
  const std::vector<clsItem*> moved = channels(third);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[0]->strURL, nested());
  // Names are not reassigned by tree order: the first channel keeps the hashed name and its own
  // news.
  EXPECT_EQ(moved[0]->LocalFile(), names[1]);
  EXPECT_EQ(moved[1]->LocalFile(), names[0]);
  EXPECT_EQ(cachedTitle(*moved[0]), "Nested");
  EXPECT_EQ(cachedTitle(*moved[1]), "Joined");
}

}  // namespace
}  // namespace zp
