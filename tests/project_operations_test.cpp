// What the window asks of the project by key.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/Browser.h"
#include "project/ReadState.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/RecordingList.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

// Joins the parts of a news key: item key, channel part, news part.
const std::string kSep = "\xC2\xAC";

// Records each address loadHTML would show, in order, so tests can check what was navigated to.
class RecordingBrowser : public Browser {
 public:
  std::vector<std::string> visits;
  void navigate(const std::string& address) override { visits.push_back(address); }
};

// Each test starts from a temporary program folder and a feed of three news; the third's link
// differs from the first only in case and surrounding blanks. The tree holds folder F with channel
// C reading that feed, and a top-level page P.
class ProjectOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "RSS");
    // Points the program's data locations at the temporary folder before items are made, so cache
    // files and the news page are written there.
    setProgramFolder(dir.str());
    test::writeFile(dir / "feed.xml",
                    "<rss><channel><title>C</title>"
                    "<item><title>A</title><link>http://h/a</link></item>"
                    "<item><title>B</title><link>http://h/b</link></item>"
                    "<item><title>A again</title><link> http://H/A </link></item>"
                    "</channel></rss>");
    folder = &project.objColItems.Add(kFolder, "F", "", "", "");
    channel =
        &folder->objColItems.Add(kChannel, "C", "file://" + (dir / "feed.xml").string(), "", "");
    page = &project.objColItems.Add(kWebPage, "P", "http://p/", "", "");
    // Load(true) reads the feed from its address and leaves a cache file at the channel's local
    // path.
    ASSERT_TRUE(channel->Load(true));  // listing never fetches: the window fetches first
    test::RecordingList list;
    ASSERT_TRUE(project.loadList(channel->strKey, list, 4, 3, 1, 2, 6));
  }
  std::string newsKey(int item) const {
    return channel->strKey + kSep + "RSSChannel1" + kSep + "RSSItem" + std::to_string(item);
  }
  // "status,status,..." as the cache file holds them.
  std::string storedStates() const {
    // A fresh item with the same address reads the same cache file, so this checks what reached
    // disk, not the project in memory.
    clsItem again;
    again.intType = kChannel;
    again.strURL = channel->strURL;
    if (!again.Load(false)) return "not loaded";
    std::string out;
    for (const clsRSSItem& it : again.objRSS.objColChannels.Item(1)->objColItems)
      out += std::to_string(it.intStatus);
    return out;
  }

  test::TempDir dir;
  clsProject project;
  clsItem* folder = nullptr;
  clsItem* channel = nullptr;
  clsItem* page = nullptr;
};

// Only a full three-part key naming an existing news of a channel item yields a link. Fewer parts,
// a missing channel or news, a folder or an unknown item key give "".
TEST_F(ProjectOperations, GetUrl) {
  EXPECT_EQ(project.getURL(newsKey(2)), "http://h/b");
  const std::string none[] = {
      channel->strKey,                         // one part
      channel->strKey + kSep + "RSSChannel1",  // two parts
      newsKey(9),                              // no such news
      channel->strKey + kSep + "RSSChannel5" + kSep + "RSSItem1",
      folder->strKey + kSep + "RSSChannel1" + kSep + "RSSItem1",  // not a channel
      "RSS0" + kSep + "RSSChannel1" + kSep + "RSSItem1",
  };
  for (const std::string& key : none) EXPECT_EQ(project.getURL(key), "") << key;
}

TEST_F(ProjectOperations, MarkReadIgnoresCaseAndBlanksAndSparesDeletedNews) {
  ASSERT_TRUE(project.removeRSSItem(channel->strKey, "RSSChannel1", "RSSItem3"));
  EXPECT_EQ(storedStates(), "002");
  ASSERT_TRUE(project.markReadRSS("  http://h/A "));
  EXPECT_EQ(storedStates(), "102");
  // Removing a news or item that is not there still returns true and leaves the file as it was.
  EXPECT_TRUE(project.removeRSSItem(channel->strKey, "RSSChannel1", "RSSItem9"));  // no such news
  EXPECT_TRUE(project.removeRSSItem("RSS0", "RSSChannel1", "RSSItem1"));
  EXPECT_EQ(storedStates(), "102");
}

TEST_F(ProjectOperations, DeletedNewsStayHiddenAfterAReload) {
  ASSERT_TRUE(project.removeRSSItem(channel->strKey, "RSSChannel1", "RSSItem2"));
  test::RecordingList list;
  ASSERT_TRUE(project.loadList(channel->strKey, list, 4, 3, 1, 2, 6));
  ASSERT_EQ(list.adds().size(), 2u);
  EXPECT_EQ(list.adds()[1].substr(0, 7), "A again");
}

// A web page is navigated to by its address. A news key or a folder makes loadHTML write the news
// page and navigate to that. A folder's page holds the news of the channels below it, and a
// failing key returns false without navigating.
TEST_F(ProjectOperations, LoadHtmlShowsPagesAndWritesTheNewsPage) {
  RecordingBrowser browser;
  ASSERT_TRUE(project.loadHTML(page->strKey, browser));
  EXPECT_EQ(browser.visits, std::vector<std::string>{"http://p/"});
  EXPECT_FALSE(fileExists(newsPagePath()));  // a web page does not touch the news page

  ASSERT_TRUE(project.loadHTML(newsKey(2), browser));
  EXPECT_EQ(browser.visits.back(), newsPagePath());
  std::string html = test::readFile(newsPagePath());
  EXPECT_NE(html.find(">B</A>"), std::string::npos);
  EXPECT_EQ(html.find(">A</A>"), std::string::npos);  // a news key selects one item

  ASSERT_TRUE(project.loadHTML(folder->strKey, browser));
  html = test::readFile(newsPagePath());
  EXPECT_NE(html.find(">A</A>"), std::string::npos);
  EXPECT_NE(html.find(">B</A>"), std::string::npos);

  EXPECT_FALSE(project.loadHTML("RSS0", browser));
  EXPECT_FALSE(project.loadHTML(channel->strKey + kSep + "RSSChannel1", browser));
  EXPECT_EQ(browser.visits.size(), 3u);
}

// After marking B read and deleting A the states are "210"; making B unread gives "200". A news
// that is already new or deleted, a missing news and a non-channel key return no value and write
// nothing.
TEST_F(ProjectOperations, MarkUnreadTurnsOnlyReadNewsNew) {
  ASSERT_TRUE(project.markReadRSS("http://h/b"));
  ASSERT_TRUE(project.removeRSSItem(channel->strKey, "RSSChannel1", "RSSItem1"));
  EXPECT_EQ(storedStates(), "210");
  const std::optional<Status> marked =
      project.markNewsUnread(channel->strKey, "RSSChannel1", "RSSItem2");
  ASSERT_TRUE(marked.has_value());
  EXPECT_TRUE(*marked);
  EXPECT_EQ(storedStates(), "200");
  const std::optional<Status> none;  // nothing to mark, nothing written
  EXPECT_EQ(project.markNewsUnread(channel->strKey, "RSSChannel1", "RSSItem2"), none);  // new
  EXPECT_EQ(project.markNewsUnread(channel->strKey, "RSSChannel1", "RSSItem1"), none);  // deleted
  EXPECT_EQ(project.markNewsUnread(channel->strKey, "RSSChannel1", "RSSItem9"), none);
  EXPECT_EQ(project.markNewsUnread(folder->strKey, "RSSChannel1", "RSSItem2"), none);
  EXPECT_EQ(storedStates(), "200");
}

// channelsAt gathers channel items at or below a key, in tree order, and none for a web page.
TEST_F(ProjectOperations, ChannelFilesMarkedReadInBulk) {
  clsItem& sub = folder->objColItems.Add(kFolder, "Sub", "", "", "");
  // Never fetched: it has no cache file, and marking must not fetch it.
  clsItem& unfetched = sub.objColItems.Add(kChannel, "U", "http://127.0.0.1:9/none.xml", "", "");
  ASSERT_TRUE(project.removeRSSItem(channel->strKey, "RSSChannel1", "RSSItem2"));
  EXPECT_EQ(project.channelsAt(folder->strKey), (std::vector<clsItem*>{channel, &unfetched}));
  EXPECT_EQ(project.channelsAt(channel->strKey), std::vector<clsItem*>{channel});
  EXPECT_TRUE(project.channelsAt(page->strKey).empty());
  std::vector<ChannelParticulars> urls;
  for (clsItem* c : project.channelsAt(folder->strKey)) urls.push_back(particularsOf(*c));
  // States go from "020" to "121": new news turn read, deleted stay deleted. The unfetched channel
  // gets no file and is not reported in notStored.
  const ChannelsMarkedRead first = markChannelsRead(urls);
  EXPECT_EQ(first.rewritten, 1);
  EXPECT_TRUE(first.notStored.empty());
  EXPECT_EQ(storedStates(), "121");
  EXPECT_FALSE(fileExists(unfetched.localPath()));
  EXPECT_EQ(markChannelsRead(urls).rewritten, 0);  // nothing new left to write
}

// Removing an item deletes the cache file and icon of each channel in its subtree, unless another
// channel in the project has the same address.
TEST_F(ProjectOperations, RemovingChannelsDeletesTheirFilesUnlessShared) {
  test::writeFile(dir / "other.xml", "<rss><channel><title>O</title></channel></rss>");
  clsItem& other =
      folder->objColItems.Add(kChannel, "O", "file://" + (dir / "other.xml").string(), "", "");
  ASSERT_TRUE(other.Load(true));
  const std::string shared = channel->localPath(), own = other.localPath();
  ASSERT_TRUE(fileExists(shared) && fileExists(own));
  // Their sites' icons go with them.
  const std::string sharedIcon = channel->iconPath(), ownIcon = other.iconPath();
  test::writeFile(sharedIcon, "icon");
  test::writeFile(ownIcon, "icon");
  // The same address elsewhere in the tree reads the same cache file.
  clsItem& twin = project.objColItems.Add(kChannel, "Twin", channel->strURL, "", "");
  project.removeItem(folder->strKey);
  EXPECT_FALSE(fileExists(own));
  EXPECT_FALSE(fileExists(ownIcon));
  EXPECT_TRUE(fileExists(shared)) << "the twin still reads it";
  EXPECT_TRUE(fileExists(sharedIcon));
  project.removeItem(twin.strKey);
  EXPECT_FALSE(fileExists(shared));
  EXPECT_FALSE(fileExists(sharedIcon));
  const std::string pageKey = page->strKey;
  project.removeItem(pageKey);  // a web page has no files
  EXPECT_EQ(project.objColItems.Search(pageKey), nullptr);
}

// A refresh may write a channel's files after the channel was removed.
TEST_F(ProjectOperations, FilesOfAnAddressGoUnlessAChannelStillUsesThem) {
  // removeUnusedChannelFiles deletes an address's cache file only when no channel in the project
  // uses that address, so it also clears a file written after its channel was removed.
  const std::string address = channel->strURL, file = channel->localPath();
  ASSERT_TRUE(fileExists(file));
  project.removeUnusedChannelFiles(address);
  EXPECT_TRUE(fileExists(file)) << "the channel still reads it";
  const std::string key = channel->strKey;
  project.removeItem(key);
  test::writeFile(file, "written by a refresh that ended late");
  project.removeUnusedChannelFiles(address);
  EXPECT_FALSE(fileExists(file));
}

}  // namespace
}  // namespace zp
