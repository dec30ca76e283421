// Filling the news list from a feed document and from project items.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/NewsListView.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/RecordingList.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using test::RecordingList;

TEST(NewsListFilling, OneRowPerNewsThatIsNotDeleted) {
  clsRSS rss;
  for (const char* title : {"One", "Two"}) {
    clsRSSChannel& ch = rss.objColChannels.Add();
    ch.strTitle = title;
    for (int status : {New, Read, Deleted, New}) {
      clsRSSItem& it = ch.objColItems.Add();
      it.strTitle = std::string(title) + it.strKey;
      it.strPubDate = "date" + it.strKey;
      it.strDescription = "desc";
      it.strLink = "http://h/" + it.strKey;
      it.intStatus = status;
    }
  }
  RecordingList list;
  EXPECT_TRUE(rss.loadList("RSS7", list, 11, 12));
  EXPECT_EQ(list.log,
            "Add OneRSSItem1|dateRSSItem1|desc|0|http://h/RSSItem1|11|RSS7¬RSSChannel1¬RSSItem1\n"
            "Font RSS7¬RSSChannel1¬RSSItem1 bold=1 size=9\n"
            "Color RSS7¬RSSChannel1¬RSSItem1 255\n"
            "Add OneRSSItem2|dateRSSItem2|desc|0|http://h/RSSItem2|12|RSS7¬RSSChannel1¬RSSItem2\n"
            "Font RSS7¬RSSChannel1¬RSSItem2 bold=1 size=9\n"
            "Add OneRSSItem4|dateRSSItem4|desc|0|http://h/RSSItem4|11|RSS7¬RSSChannel1¬RSSItem4\n"
            "Font RSS7¬RSSChannel1¬RSSItem4 bold=1 size=9\n"
            "Color RSS7¬RSSChannel1¬RSSItem4 255\n"
            "Add TwoRSSItem1|dateRSSItem1|desc|0|http://h/RSSItem1|11|RSS7¬RSSChannel2¬RSSItem1\n"
            "Font RSS7¬RSSChannel2¬RSSItem1 bold=1 size=9\n"
            "Color RSS7¬RSSChannel2¬RSSItem1 255\n"
            "Add TwoRSSItem2|dateRSSItem2|desc|0|http://h/RSSItem2|12|RSS7¬RSSChannel2¬RSSItem2\n"
            "Font RSS7¬RSSChannel2¬RSSItem2 bold=1 size=9\n"
            "Add TwoRSSItem4|dateRSSItem4|desc|0|http://h/RSSItem4|11|RSS7¬RSSChannel2¬RSSItem4\n"
            "Font RSS7¬RSSChannel2¬RSSItem4 bold=1 size=9\n"
            "Color RSS7¬RSSChannel2¬RSSItem4 255\n");
}

TEST(NewsListFilling, ARowWithoutDescriptionShowsTheContent) {
  clsRSS rss;
  clsRSSChannel& ch = rss.objColChannels.Add();
  const std::pair<const char*, const char*> fields[] = {
      {"desc", "content"}, {"", "content"}, {"", ""}};
  for (const auto& [description, content] : fields) {
    clsRSSItem& it = ch.objColItems.Add();
    it.strTitle = "T";
    it.strDescription = description;
    it.strContent = content;
  }
  RecordingList list;
  rss.loadList("RSS1", list, 1, 2);
  ASSERT_EQ(list.adds().size(), 3u);
  EXPECT_EQ(list.adds()[0].substr(0, 7), "T|desc|");
  EXPECT_EQ(list.adds()[1].substr(0, 10), "T|content|");
  EXPECT_EQ(list.adds()[2].substr(0, 3), "T||");
}

TEST(NewsListFilling, ProjectItemsListTheirChildrenOrThemselves) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "RSS");
  setProgramFolder(dir.str());
  clsProject project;
  clsItem& folder = project.objColItems.Add(kFolder, "F", "", "", "");
  folder.objColItems.Add(kFolder, "Sub", "", "", "");
  clsItem& gone = folder.objColItems.Add(kChannel, "Gone", "http://g/", "", "");
  clsItem& ch = folder.objColItems.Add(kChannel, "Ch", "file:///nonexistent/feed.xml", "", "");
  clsItem& page = folder.objColItems.Add(kWebPage, "Page", "http://p/", "", "");
  project.removeItem(gone.strKey);
  RecordingList list;
  ASSERT_TRUE(project.loadList(folder.strKey, list, 4, 3, 1, 2, 6));
  EXPECT_EQ(list.adds(),
            (std::vector<std::string>{"Sub||0|4|" + folder.objColItems.Item(1)->strKey,
                                      "Ch|file:///nonexistent/feed.xml|0|3|" + ch.strKey,
                                      "Page|http://p/|0|6|" + page.strKey}));
  EXPECT_EQ(list.clears, 1);
  ASSERT_TRUE(project.loadList(page.strKey, list, 4, 3, 1, 2, 6));
  EXPECT_EQ(list.adds(), std::vector<std::string>{"Page|http://p/|0|6|" + page.strKey});
  ASSERT_TRUE(project.loadList(ch.strKey, list, 4, 3, 1, 2, 6));  // a failed load lists nothing
  EXPECT_TRUE(list.adds().empty());
  // A reachable channel never fetched lists nothing either: listing never downloads.
  test::writeFile(dir / "feed.xml", "<rss><channel><item><title>N</title></item></channel></rss>");
  clsItem& unfetched =
      project.objColItems.Add(kChannel, "U", "file://" + (dir / "feed.xml").string(), "", "");
  ASSERT_TRUE(project.loadList(unfetched.strKey, list, 4, 3, 1, 2, 6));
  EXPECT_TRUE(list.adds().empty());
  EXPECT_FALSE(fileExists(unfetched.localPath()));
  clsItem& empty = project.objColItems.Add(kFolder, "E", "", "", "");
  ASSERT_TRUE(project.loadList(empty.strKey, list, 4, 3, 1, 2, 6));
  EXPECT_TRUE(list.adds().empty());
  EXPECT_FALSE(project.loadList("RSS0", list, 4, 3, 1, 2, 6));
}

}  // namespace
}  // namespace zp
