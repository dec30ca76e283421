// The news lists of folders and smart folders: many channels' cache files
// read into one list, and the counts of the smart folders from side files.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/ChannelState.h"
#include "project/FolderNews.h"
#include "project/SmartFolders.h"
#include "project/clsItem.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

constexpr std::int64_t kDay = 24 * 3600;

struct News {
  const char* title;
  std::string date;  // as the feed wrote it
  std::int64_t firstSeen;
  int status;
  bool starred;
};

class FolderNews : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "RSS");
    setProgramFolder(dir.str());
    // Alpha: dated news, one only first seen, one deleted. Beta: one dated,
    // one known by nothing but its place. Dates around now, as Unix times:
    // side files keep what may be today's as of when they are written.
    alpha = write("RSS1", "Alpha", "http://a/feed",
                  {{"Old", std::to_string(now - 3 * kDay), now - 3 * kDay, Read, false},
                   {"Undated", "soon", now, New, true},
                   {"Gone", std::to_string(now), now, Deleted, true}});
    beta = write("RSS2", "Beta", "http://b/feed",
                 {{"Middle", std::to_string(now - kDay), now - kDay, New, false},
                  {"Nowhen", "", 0, Read, true}});
  }

  ChannelParticulars write(const char* key, const char* title, const char* url,
                           const std::vector<News>& news) {
    clsItem item;
    item.intType = kChannel;
    item.strKey = key;
    item.strTitle = title;
    item.strURL = url;
    clsRSSChannel& ch = item.objRSS.objColChannels.Add();
    ch.strTitle = title;
    for (const News& n : news) {
      clsRSSItem& it = ch.objColItems.Add();
      it.strTitle = n.title;
      it.strLink = std::string(url) + "/" + n.title;
      it.strPubDate = n.date;
      it.firstSeen = n.firstSeen;
      it.intStatus = n.status;
      it.starred = n.starred;
    }
    EXPECT_TRUE(item.writeXML());
    return particularsOf(item);
  }

  FolderNewsJob job(std::optional<SmartFolder> only = std::nullopt) const {
    FolderNewsJob j;
    j.channels = {alpha, beta};
    j.only = only;
    j.todayStart = today;
    j.newPicture = 1;
    j.readPicture = 2;
    j.untitled = "(untitled)";
    return j;
  }

  static std::string captions(const std::vector<NewsListRow>& rows) {
    std::string out;
    for (const NewsListRow& row : rows) out += (out.empty() ? "" : ",") + row.caption;
    return out;
  }

  test::TempDir dir;
  const std::int64_t now = std::time(nullptr);
  const std::int64_t today = startOfLocalDay(now);
  ChannelParticulars alpha, beta;
};

TEST_F(FolderNews, ListsEveryChannelNewestFirstEachRowNamingItsChannel) {
  const std::vector<NewsListRow> rows = readFolderNews(job());
  // The unread date sorts by first sight; a news with neither comes last.
  ASSERT_EQ(captions(rows), "Undated,Middle,Old,Nowhen");
  EXPECT_EQ(rows[0].source, "Alpha");
  EXPECT_EQ(rows[1].source, "Beta");
  EXPECT_EQ(rows[0].date, "") << "a date that does not read shows none";
  EXPECT_EQ(rows[0].key.substr(0, 4), "RSS1");
  EXPECT_EQ(rows[1].key.substr(0, 4), "RSS2");
  EXPECT_EQ(rows[0].picture, 1);
  EXPECT_EQ(rows[2].picture, 2);
  EXPECT_TRUE(rows[0].starred);
}

TEST_F(FolderNews, SmartFoldersListWhatTheyHold) {
  struct Case {
    SmartFolder only;
    const char* rows;
  } cases[] = {
      {SmartFolder::unread, "Undated,Middle"},
      {SmartFolder::starred, "Undated,Nowhen"},  // the deleted one no more
      {SmartFolder::today, "Undated"},           // first seen today, though undated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(smartFolderName(c.only));
    EXPECT_EQ(captions(readFolderNews(job(c.only))), c.rows);
  }
}

TEST_F(FolderNews, AMissingOrDamagedCacheFileListsNothingOfItsChannel) {
  clsItem b;
  channelItemOf(beta, b);
  test::writeFile(b.localPath(), "<rss><channel><item>");
  ChannelParticulars never = alpha;
  never.key = "RSS3";
  never.url = "http://never/fetched";
  never.localFile.clear();
  FolderNewsJob j = job();
  j.channels.push_back(never);
  EXPECT_EQ(captions(readFolderNews(j)), "Undated,Old");
}

TEST_F(FolderNews, SmartCountsComeFromSideFilesAndFollowEveryWrite) {
  SmartCounts counts = countSmartFolders({alpha, beta}, today);
  EXPECT_EQ(counts.starred, 2);      // Undated and Nowhen
  EXPECT_EQ(counts.todayUnread, 1);  // Undated
  // Yesterday's unread news count too when the day starts a day earlier.
  EXPECT_EQ(countSmartFolders({alpha, beta}, today - kDay).todayUnread, 2);
  // The same address twice counts once.
  EXPECT_EQ(countSmartFolders({alpha, beta, beta}, today).starred, 2);

  // A star and a read mark, stored: the side file follows.
  clsItem a;
  channelItemOf(alpha, a);
  ASSERT_TRUE(a.Load(false));
  for (clsRSSItem& it : a.objRSS.objColChannels.Item(1)->objColItems) {
    it.starred = it.strTitle == "Old";
    if (it.strTitle == "Undated") it.intStatus = Read;
  }
  ASSERT_TRUE(a.saveReadState());
  counts = countSmartFolders({alpha, beta}, today);
  EXPECT_EQ(counts.starred, 2);  // Old and Nowhen
  EXPECT_EQ(counts.todayUnread, 0);

  // A side file of before these counts, or none: read from the cache file,
  // and the side file written for the next time.
  std::filesystem::remove(a.statePath());
  counts = countSmartFolders({alpha, beta}, today);
  EXPECT_EQ(counts.starred, 2);
  const std::optional<ChannelState> state = ChannelState::read(a.statePath());
  ASSERT_TRUE(state);
  EXPECT_EQ(state->starred, 1);
  ASSERT_TRUE(state->recent);
  EXPECT_EQ(state->recent->size(), 1u) << "only Undated is of the last two days";
}

TEST(SmartFolderKeys, AreNoProjectKeysAndReadBack) {
  for (SmartFolder folder : kSmartFolders) {
    EXPECT_EQ(smartFolderOf(smartFolderKey(folder)), folder);
    EXPECT_NE(smartFolderKey(folder).substr(0, 3), "RSS");
  }
  EXPECT_FALSE(smartFolderOf("RSS1"));
  EXPECT_FALSE(smartFolderOf(""));
}

}  // namespace
}  // namespace zp
