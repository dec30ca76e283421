// The news lists of folders and smart folders: many channels' cache files
// read into one list, and the counts of the smart folders from side files.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/ChannelState.h"
#include "project/FolderNews.h"
#include "project/RowCache.h"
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
  const char* description = "";
  const char* content = "";
  const char* thumbnail = "";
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
      it.strDescription = n.description;
      it.strContent = n.content;
      it.thumbnail = n.thumbnail;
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

// Every field of each row, so that two lists compare whole and show where
// they part.
std::vector<std::string> described(const std::vector<NewsListRow>& rows) {
  std::vector<std::string> out;
  for (const NewsListRow& r : rows)
    out.push_back(r.key + " | " + r.caption + " | " + r.date + " | " + r.text + " | " + r.link +
                  " | " + r.source + " | " + r.thumbnail + " | " + std::to_string(r.picture) +
                  " | " + (r.captionColor ? std::to_string(*r.captionColor) : "-") + " | " +
                  (r.starred ? "starred" : "-") + " | " +
                  (r.instant ? std::to_string(*r.instant) : "-"));
  return out;
}

// The rows as the cache files give them: each channel's document read and
// listed, then all ordered as a folder's list orders them.
std::vector<NewsListRow> rowsOfCacheFiles(const FolderNewsJob& j) {
  std::vector<NewsListRow> rows;
  for (const ChannelParticulars& channel : j.channels) {
    clsItem item;
    channelItemOf(channel, item);
    if (!item.Load(false)) continue;
    std::function<bool(const clsRSSItem&)> keep;
    if (j.only)
      keep = [&j](const clsRSSItem& news) { return smartFolderHolds(*j.only, news, j.todayStart); };
    for (NewsListRow& row :
         item.objRSS.listRows(channel.key, j.newPicture, j.readPicture, j.untitled, keep)) {
      row.source = channel.title;
      rows.push_back(std::move(row));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const NewsListRow& a, const NewsListRow& b) {
    if (!a.instant || !b.instant) return a.instant && !b.instant;
    return *a.instant > *b.instant;
  });
  return rows;
}

class RowCaches : public FolderNews {
 protected:
  // Gives the channel a row cache for its cache file as it is now, whose
  // captions start with "Forged ": what the list then shows comes from it.
  // Its rows say they were made of other texts than the news's, unless
  // sourcesKept, and the last dropped news are left out.
  static void forge(const ChannelParticulars& channel, int dropped = 0, bool sourcesKept = false) {
    clsItem item;
    channelItemOf(channel, item);
    ASSERT_TRUE(item.Load(false));
    std::vector<CachedNews> news = cachedNewsOf(item.objRSS);
    for (CachedNews& n : news) {
      n.row.caption = "Forged " + n.row.caption;
      if (!sourcesKept) n.source = ~n.source;
    }
    news.resize(news.size() - static_cast<std::size_t>(dropped));
    ASSERT_TRUE(writeRowCache(item.rowsPath(), news, FileStamp::of(item.localPath())));
  }

  static bool hasRowCache(const ChannelParticulars& channel) {
    clsItem item;
    channelItemOf(channel, item);
    return readRowCache(item.rowsPath(), item.localPath()).has_value();
  }

  static std::string rowsPath(const ChannelParticulars& channel) {
    clsItem item;
    channelItemOf(channel, item);
    return item.rowsPath();
  }
};

TEST_F(RowCaches, ListWhatTheCacheFilesList) {
  const std::string dated = std::to_string(now - 2 * kDay);
  const ChannelParticulars gamma = write(
      "RSS3", "Gamma", "http://c/feed",
      {{"Read and dated", "Mon, 14 Dec 2026 10:00:00 +0000", now - kDay, Read, false,
        "<p>Some <b>bold</b> text &amp; more</p><script>x()</script>"},
       {"New, starred, with a thumbnail", dated, now, New, true, "<p>Text</p>", "",
        "https://img.example/1.jpg"},
       {"Deleted", dated, now, Deleted, true},
       {"Dated today, first seen before", std::to_string(now), now - 3 * kDay, Read, false},
       {"Date that does not read", "someday", now - kDay, Read, false},
       {"Neither date nor first sight", "", 0, New, false},
       {"", "", now, New, false, "", "<p>Only in the content, a caption made of its text</p>"},
       {"", "", now, Read, false},  // untitled
       {"Zoneless", "2026-12-15T09:00:00", now, Read, true},
       {"Caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve", dated, 0, New, false,
        "<p>\xE2\x80\x9Cq\xE2\x80\x9D</p>"}});
  FolderNewsJob all = job();
  all.channels.push_back(gamma);
  for (const ChannelParticulars& c : all.channels)
    EXPECT_TRUE(hasRowCache(c)) << c.title << ": written with its cache file";

  const std::optional<SmartFolder> lists[] = {std::nullopt, SmartFolder::unread,
                                              SmartFolder::starred, SmartFolder::today};
  for (const bool fromRowCaches : {true, false}) {
    if (!fromRowCaches)
      for (const ChannelParticulars& c : all.channels) std::filesystem::remove(rowsPath(c));
    for (const std::optional<SmartFolder> only : lists) {
      SCOPED_TRACE(std::string(only ? smartFolderName(*only) : "folder") +
                   (fromRowCaches ? ", from the row caches" : ", without row caches"));
      FolderNewsJob j = all;
      j.only = only;
      EXPECT_EQ(described(readFolderNews(j)), described(rowsOfCacheFiles(j)));
      for (const ChannelParticulars& c : all.channels)
        EXPECT_TRUE(hasRowCache(c)) << c.title << ": a list writes what it lacks";
    }
  }
}

TEST_F(RowCaches, AreReadOnlyWhileTheyDescribeTheCacheFile) {
  forge(alpha);
  EXPECT_EQ(captions(readFolderNews(job())), "Forged Undated,Middle,Forged Old,Nowhen");

  // The cache file changed behind the row cache: read again, right read
  // states and all, and the row cache made anew.
  clsItem a;
  channelItemOf(alpha, a);
  std::string text = test::readFile(a.localPath());
  text.replace(text.find("Undated"), 7, "Changed");
  test::writeFile(a.localPath(), text);
  const std::vector<NewsListRow> rows = readFolderNews(job());
  EXPECT_EQ(captions(rows), "Changed,Middle,Old,Nowhen");
  EXPECT_EQ(rows[0].picture, 1);
  EXPECT_TRUE(hasRowCache(alpha));
}

TEST_F(RowCaches, ThatAreDamagedAreNotRead) {
  constexpr std::size_t kHead = 56;  // RowCache.cpp: the head, then a mark per news
  struct Damage {
    const char* name;
    void (*apply)(std::string& bytes);
  } damages[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"cut in its head", [](std::string& b) { b.resize(kHead / 2); }},
      {"cut in its marks", [](std::string& b) { b.resize(kHead + 1); }},
      {"cut in its body", [](std::string& b) { b.resize(b.size() - 3); }},
      {"a mark changed", [](std::string& b) { b[kHead] ^= 1; }},
      {"a byte of its body changed", [](std::string& b) { b[b.size() / 2 + kHead / 2] ^= 0x20; }},
      {"bytes after its body", [](std::string& b) { b += "more"; }},
      {"another version", [](std::string& b) { b[6] = 9; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    forge(alpha);
    std::string bytes = test::readFile(rowsPath(alpha));
    d.apply(bytes);
    test::writeFile(rowsPath(alpha), bytes);
    EXPECT_EQ(captions(readFolderNews(job())), "Undated,Middle,Old,Nowhen");
  }
}

TEST_F(RowCaches, FollowReadMarksByTheirMarksAloneAndChangedNewsByTheirRows) {
  auto markAndStore = [](const ChannelParticulars& channel) {
    clsItem a;
    channelItemOf(channel, a);
    ASSERT_TRUE(a.Load(false));
    for (clsRSSItem& it : a.objRSS.objColChannels.Item(1)->objColItems) {
      if (it.strTitle == "Undated") it.intStatus = it.intStatus == New ? Read : New;
      if (it.strTitle == "Old") it.starred = !it.starred;
    }
    ASSERT_TRUE(a.saveReadState());
  };
  // Only the marks were rewritten: the rest is still the forged one's.
  forge(alpha);
  markAndStore(alpha);
  std::vector<NewsListRow> rows = readFolderNews(job());
  ASSERT_EQ(captions(rows), "Forged Undated,Middle,Forged Old,Nowhen");
  EXPECT_EQ(rows[0].picture, 2) << "read";
  EXPECT_FALSE(rows[0].captionColor);
  EXPECT_TRUE(rows[2].starred);
  EXPECT_EQ(captions(readFolderNews(job(SmartFolder::unread))), "Middle");
  EXPECT_EQ(captions(readFolderNews(job(SmartFolder::starred))),
            "Forged Undated,Forged Old,Nowhen");

  // A row cache of other news (one fewer) is made anew.
  forge(alpha, 1);
  markAndStore(alpha);
  rows = readFolderNews(job());
  EXPECT_EQ(captions(rows), "Undated,Middle,Old,Nowhen");
  EXPECT_EQ(rows[0].picture, 1) << "new again";
  EXPECT_FALSE(rows[2].starred);

  // A refresh that changed a news (its keys stay) makes its row anew and
  // takes the others from the row cache as they are.
  forge(alpha, 0, true);
  clsItem a;
  channelItemOf(alpha, a);
  ASSERT_TRUE(a.Load(false));
  a.objRSS.objColChannels.Item(1)->objColItems.Item(1)->strTitle = "Older";
  ASSERT_TRUE(a.writeXML());
  EXPECT_EQ(captions(readFolderNews(job())), "Forged Undated,Middle,Older,Nowhen");
  EXPECT_TRUE(hasRowCache(alpha));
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
