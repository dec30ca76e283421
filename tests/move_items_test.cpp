// Moving items in the project: into folders, to the top level, among their
// siblings; a folder never into itself. Keys, feed documents and cache files
// go along unchanged.
#include <gtest/gtest.h>

#include <map>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/TestSupport.h"
#include "support/TreeShape.h"

namespace zp {
namespace {

using Outcome = clsProject::MoveOutcome;

// Fixture: each test gets a temporary program folder with an RSS subfolder and a project tree from
// build(). keys maps each title to the key the project gave its item, so cases can name items by
// title.
class MoveItems : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "RSS");
    setProgramFolder(dir.str());
    build();
  }
  // Clear() and keys.clear() come first so build() can run again inside one test and start over.
  // The tree reads "A[a1 a2] B[B1[b11]] c d"; the removed "gone" still sits last in A's list but
  // is not shown.
  void build() {
    project.Clear();
    keys.clear();
    auto add = [&](colItems& list, int type, const std::string& title) -> clsItem& {
      clsItem& item = list.Add(type, title, type == kFolder ? "" : "http://h/" + title, "", "");
      keys[title] = item.strKey;
      return item;
    };
    clsItem& a = add(project.objColItems, kFolder, "A");
    add(a.objColItems, kChannel, "a1");
    add(a.objColItems, kWebPage, "a2");
    clsItem& b = add(project.objColItems, kFolder, "B");
    clsItem& b1 = add(b.objColItems, kFolder, "B1");
    add(b1.objColItems, kChannel, "b11");
    add(project.objColItems, kChannel, "c");
    add(project.objColItems, kWebPage, "d");
    // A removed item stays in its list without a key; moves step over it.
    clsItem& gone = add(a.objColItems, kChannel, "gone");
    project.removeItem(gone.strKey);
  }
  // An empty title stands for an empty key: the top level as folder, the end as place, or an
  // unknown item. Any other title must be one build() added, else at() throws.
  std::string key(const std::string& title) { return title.empty() ? "" : keys.at(title); }

  test::TempDir dir;
  clsProject project;
  std::map<std::string, std::string> keys;
};

TEST_F(MoveItems, ToEveryPlaceAndNeverIntoItself) {
  const char* const start = "A[a1 a2] B[B1[b11]] c d";
  const struct {
    const char* name;
    const char* item;
    const char* folder;  // "": the top level
    const char* before;  // "": at the end
    Outcome outcome;
    const char* after;
  } cases[] = {
      {"into another folder", "a1", "B", "", Outcome::moved, "A[a2] B[B1[b11] a1] c d"},
      {"to the end of the top level", "a2", "", "", Outcome::moved, "A[a1] B[B1[b11]] c d a2"},
      {"up among siblings", "d", "", "c", Outcome::moved, "A[a1 a2] B[B1[b11]] d c"},
      {"down among siblings", "A", "", "d", Outcome::moved, "B[B1[b11]] c A[a1 a2] d"},
      {"to the front", "c", "", "A", Outcome::moved, "c A[a1 a2] B[B1[b11]] d"},
      {"from deep down to a place in a folder", "b11", "A", "a2", Outcome::moved,
       "A[a1 b11 a2] B[B1[]] c d"},
      {"a folder with its children", "B1", "A", "a1", Outcome::moved, "A[B1[b11] a1 a2] B[] c d"},
      {"before itself", "a1", "A", "a1", Outcome::unchanged, start},
      {"before the next one", "a1", "A", "a2", Outcome::unchanged, start},
      {"to where it is last", "d", "", "", Outcome::unchanged, start},
      {"a folder into itself", "B", "B", "", Outcome::intoItself, start},
      {"a folder below itself", "B", "B1", "", Outcome::intoItself, start},
      {"into a channel", "a1", "c", "", Outcome::noFolder, start},
      {"an unknown item", "", "", "", Outcome::noItem, start},
  };
  // Each case rebuilds the tree, so one case's move never carries into the next; SCOPED_TRACE
  // names the case that fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    EXPECT_EQ(project.moveItem(key(c.item), key(c.folder), key(c.before)), c.outcome);
    EXPECT_EQ(test::treeShape(project.objColItems), c.after);
  }
}

TEST_F(MoveItems, KeepsKeyDocumentAndCacheFile) {
  const std::string feed = (dir / "feed.xml").string();
  test::writeFile(feed,
                  "<rss><channel><title>C</title><item><title>One</title><link>http://h/1</link>"
                  "</item><item><title>Two</title><link>http://h/2</link></item></channel></rss>");
  clsItem* channel = project.objColItems.Search(key("a1"));
  channel->strURL = "file://" + feed;
  ASSERT_TRUE(channel->Load(false));  // fetched and stored as the cache file
  ASSERT_TRUE(project.markReadRSS("http://h/1"));
  // The cache file's bytes before the move, to show the move leaves them as they were.
  const std::string cache = readWholeFile(channel->localPath());

  ASSERT_EQ(project.moveItem(key("a1"), key("B1"), ""), Outcome::moved);
  clsItem* moved = project.objColItems.Search(key("a1"));
  EXPECT_EQ(moved, channel);  // the same item, not a copy
  EXPECT_EQ(project.listHolding(key("a1")), &project.objColItems.Search(key("B1"))->objColItems);
  EXPECT_EQ(moved->countNewItems(), 1);
  EXPECT_EQ(readWholeFile(moved->localPath()), cache);

  // The project file has it in its new place; read again, its read state is there.
  const std::string path = (dir / "project.xml").string();
  ASSERT_TRUE(project.Save(path));
  clsProject again;
  ASSERT_TRUE(again.Load(path));
  EXPECT_EQ(test::treeShape(again.objColItems), "A[a2] B[B1[b11 a1]] c d");
  // Item() counts from 1: the second top-level item B, its first child B1, then B1's second child
  // a1, as in "B[B1[b11 a1]]".
  clsItem* reread = again.objColItems.Item(2)->objColItems.Item(1)->objColItems.Item(2);
  ASSERT_TRUE(reread->Load(false));
  EXPECT_EQ(reread->countNewItems(), 1);
}

}  // namespace
}  // namespace zp
