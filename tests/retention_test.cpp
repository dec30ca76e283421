// Retention: news beyond a channel's limits removed at merge and at start,
// remembered so that the feed does not bring them back as new.
#include "feed/Retention.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/ChannelRefresh.h"
#include "project/ChannelRetention.h"
#include "project/Settings.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "retrieval/Download.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kDay = 86'400;

// A news dated days ago (a Unix time, as some feeds write dates).
struct News {
  std::string title;
  // Negative writes a pubDate that is not a date, so the news' first-seen time decides its age.
  int daysAgo = 0;
  int status = Read;
  bool starred = false;
  std::string link = {};  // the title's own when empty
  std::string guid = {};
};

// Unix seconds as decimal text; for example, two days ago is kNow - 172800.
std::string dateOf(int daysAgo) { return std::to_string(kNow - daysAgo * kDay); }

clsRSS documentOf(const std::vector<News>& news) {
  clsRSS rss;
  clsRSSChannel& ch = rss.objColChannels.Add();
  ch.strTitle = "Harbour";
  for (const News& n : news) {
    clsRSSItem& it = ch.objColItems.Add();
    it.strTitle = n.title;
    it.strLink = n.link.empty() ? "https://example.org/" + n.title : n.link;
    it.strGuid = n.guid;
    it.strPubDate = n.daysAgo < 0 ? "no date" : dateOf(n.daysAgo);
    it.intStatus = n.status;
    it.starred = n.starred;
    // Every news was first seen five days before now. With a 3-day limit an undated news therefore
    // goes, as the no-readable-date case expects.
    it.firstSeen = kNow - 5 * kDay;
  }
  return rss;
}

// "title/status" of every news, in order.
std::string summary(const clsRSS& rss) {
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels)
    for (const clsRSSItem& it : ch.objColItems)
      out += (out.empty() ? "" : ",") + it.strTitle + "/" + std::to_string(it.intStatus);
  return out;
}

// The document as the cache file holds it: written and read back.
clsRSS throughCacheFile(const clsRSS& rss) {
  clsRSS back;
  EXPECT_TRUE(readFeed(rss.getXML(), back));
  return back;
}

TEST(Retention, AtMerge) {
  // Default limits, under which the first case keeps every news.
  const RetentionLimits off;
  const struct {
    const char* name;
    std::vector<News> stored;
    // Braced as count, days, and whether unread news may go. A 0 turns that limit off, as the
    // count-0 and days-0 cases show.
    RetentionLimits limits;
    std::vector<News> feed;  // merged before the limits apply, then again
    const char* kept;
  } cases[] = {
      {"no limits keep everything", {{"a", 900}, {"b", 400}}, off, {{"a", 900}}, "a/1,b/1"},
      {"count keeps the newest, whatever the order in the file",
       {{"c", 1}, {"a", 30}, {"d", 0}, {"b", 20}},
       {2, 0, false},
       {{"d", 0}, {"c", 1}, {"b", 20}, {"a", 30}},
       "c/1,d/1"},
      {"days keep the news of the last days",
       {{"a", 40}, {"b", 9}, {"c", 2}},
       {0, 10, false},
       {{"c", 2}, {"b", 9}, {"a", 40}},
       "b/1,c/1"},
      {"both limits: the stricter wins",
       {{"a", 40}, {"b", 9}, {"c", 2}, {"d", 1}},
       {3, 5, false},
       {{"a", 40}, {"b", 9}, {"c", 2}, {"d", 1}},
       "c/1,d/1"},
      {"starred stay past both limits",
       {{"a", 40, Read, true}, {"b", 30}, {"c", 1}},
       {1, 10, true},
       {{"a", 40}, {"b", 30}, {"c", 1}},
       "a/1,c/1"},
      {"unread stay unless asked",
       {{"a", 40, New}, {"b", 30}, {"c", 1}},
       {1, 10, false},
       {{"a", 40}, {"b", 30}, {"c", 1}},
       "a/0,c/1"},
      {"unread go when asked",
       {{"a", 40, New}, {"b", 30, New}, {"c", 1, New}},
       {1, 0, true},
       {{"a", 40}, {"b", 30}, {"c", 1}},
       "c/0"},
      {"a new news of the feed stays as unread; the oldest read one goes",
       {{"a", 3}, {"b", 2}},
       {2, 0, false},
       {{"a", 3}, {"b", 2}, {"c", 0}},
       "b/1,c/0"},
      {"deleted news go once a limit is on, and stay away",
       {{"a", 1, Deleted}, {"b", 2}},
       {10, 0, false},
       {{"a", 1}, {"b", 2}},
       "b/1"},
      {"no readable date: first seen decides",
       {{"a", -1}, {"b", 2}},
       {0, 3, false},
       {{"a", -1}, {"b", 2}},
       "b/1"},
      {"news without link known by guid",
       {{"a", 3, Read, false, "-", "g1"}, {"b", 2, Read, false, "-", "g2"}},
       {1, 0, false},
       {{"a", 3, Read, false, "-", "g1"}, {"b", 2, Read, false, "-", "g2"}},
       "b/1"},
      {"news sharing a link known by title",
       {{"a", 3, Read, false, "https://example.org/"},
        {"b", 2, Read, false, "https://example.org/"}},
       {1, 0, false},
       {{"a", 3, Read, false, "https://example.org/"},
        {"b", 2, Read, false, "https://example.org/"}},
       "b/1"},
  };
  // Example, both limits: count 3 keeps d, c and b as the newest, then days 5 removes b at 9 days,
  // leaving c and d, so the stricter limit decides each news.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsRSS stored = documentOf(c.stored);
    const clsRSS fresh = documentOf(c.feed);
    // Merging first lets a case add feed news before the limits apply. The new unread c does this,
    // pushing the oldest read a out of a two-news limit.
    stored.Merge(fresh, kNow);
    applyRetention(stored, c.limits, kNow);
    EXPECT_EQ(summary(stored), c.kept);
    // What was removed stays away through the cache file and the next merges.
    for (int round = 0; round < 2; ++round) {
      stored = throughCacheFile(stored);
      // Merge reports nothing new. The removed news are remembered through the cache file, so a
      // feed that still lists them does not bring them back.
      EXPECT_FALSE(stored.Merge(fresh, kNow + 60)) << "round " << round;
      applyRetention(stored, c.limits, kNow + 60);
      EXPECT_EQ(summary(stored), c.kept) << "round " << round;
    }
  }
}

// applyRetention returns how many news it removed. The survivors are rekeyed from RSSItem1, so b
// takes a's old key and no third key is left.
TEST(Retention, KeysFollowTheFileAfterRemoval) {
  clsRSS rss = documentOf({{"a", 3}, {"b", 2}, {"c", 1}});
  EXPECT_EQ(applyRetention(rss, {2, 0, false}, kNow), 1);
  const colRSSItems& items = rss.objColChannels.Item(1)->objColItems;
  EXPECT_EQ(items.Item("RSSItem1")->strTitle, "b");
  EXPECT_EQ(items.Item("RSSItem2")->strTitle, "c");
  EXPECT_EQ(items.Item("RSSItem3"), nullptr);
}

TEST(Retention, ForgetsWhatTheFeedNoLongerCarries) {
  clsRSS rss = documentOf({{"a", 3}, {"b", 2}, {"c", 1}});
  applyRetention(rss, {1, 0, false}, kNow);
  // A reference, so the merges below show up in this same channel's removedNews.
  const clsRSSChannel& channel = *rss.objColChannels.Item(1);
  // Limit 1 keeps only c; a and b are remembered, a first.
  ASSERT_EQ(channel.removedNews.size(), 2u);
  EXPECT_EQ(channel.removedNews[0].title, "a");

  // A feed that lists nothing for once forgets nothing.
  clsRSS empty = documentOf({});
  // An empty list forgets nothing, so a feed that once lists no items cannot bring removed news
  // back later.
  rss.Merge(empty, kNow);
  EXPECT_EQ(channel.removedNews.size(), 2u);

  // Only b is still carried: a is forgotten, b still known.
  rss.Merge(documentOf({{"b", 2}, {"c", 1}}), kNow);
  ASSERT_EQ(channel.removedNews.size(), 1u);
  EXPECT_EQ(channel.removedNews[0].title, "b");

  // Forgotten, a comes back as a news like any other.
  EXPECT_TRUE(rss.Merge(documentOf({{"a", 3}, {"b", 2}, {"c", 1}}), kNow));
  EXPECT_EQ(summary(rss), "c/1,a/0");
}

TEST(Retention, OlderReaderLosesNothingElse) {
  // The middle title holds characters that XML must escape; that news is unread and starred.
  clsRSS rss = documentOf({{"a", 3}, {"b & <c>", 2, New, true}, {"d", 1}});
  // Limit 2 with unread allowed to go removes only a, the oldest of the three.
  applyRetention(rss, {2, 0, true}, kNow);
  clsRSSChannel& channel = *rss.objColChannels.Item(1);
  // Adds a remembered news whose fields need escaping and carry non-ASCII bytes, so the round trip
  // below covers them.
  channel.removedNews.push_back(
      {"https://example.org/x?a=1&b='2'", "g\xC3\xA9", "\xE2\x80\x94 dash"});
  const std::string withRemoved = rss.getXML();
  const std::vector<RememberedNews> remembered = channel.removedNews;
  channel.removedNews.clear();
  // The same document with no remembered news, used as the reference for what a reader ignoring
  // them should produce.
  const std::string without = rss.getXML();

  clsRSS strict, plain, reference;
  FeedReadOptions asDownload;
  asDownload.fetched = true;  // a reader that knows nothing of the program's own elements
  ASSERT_TRUE(readFeed(withRemoved, strict));
  ASSERT_TRUE(readFeed(withRemoved, plain, asDownload));
  ASSERT_TRUE(readFeed(without, reference, asDownload));
  // The default reader restores the remembered news exactly. The download reader drops them and
  // otherwise yields the same document as one written without them.
  EXPECT_EQ(strict.objColChannels.Item(1)->removedNews, remembered);
  EXPECT_TRUE(plain.objColChannels.Item(1)->removedNews.empty());
  EXPECT_EQ(plain.getXML(), reference.getXML());
  EXPECT_EQ(summary(strict), "b & <c>/0,d/1");
}

// The channel's cache file, its refresh and the start-up pass.
class RetentionFiles : public ::testing::Test {
 protected:
  // The program folder is the temp dir with an RSS folder inside, and the retention settings are
  // reset so each test starts with limits off.
  void SetUp() override {
    std::filesystem::create_directory(dir / "RSS");
    setProgramFolder(dir.str());
    setRetentionSettings(Settings{});
    channel.intType = kChannel;
    channel.strKey = "RSS1";
    channel.strURL = "file://" + source;
  }
  // Resets the shared settings so later tests do not inherit this one's limits.
  void TearDown() override { setRetentionSettings(Settings{}); }

  // Rewrites the source feed. Links come from titles, so the same title is the same news across
  // refreshes.
  void feed(const std::vector<News>& news) {
    std::string text = "<?xml version='1.0'?><rss version='2.0'><channel><title>Harbour</title>";
    for (const News& n : news)
      text += "<item><title>" + n.title + "</title><link>https://example.org/" + n.title +
              "</link><pubDate>" + dateOf(n.daysAgo) + "</pubDate></item>";
    test::writeFile(source, text + "</channel></rss>");
  }
  RefreshOutcome refresh() {
    // Fetches and merges as one refresh, returning its outcome.
    return finishRefresh(particularsOf(channel), fetchDocument(channel.strURL, "", ""));
  }
  // Loads a second item from the cache file of the same address, so the result shows what was
  // written rather than the in-memory channel.
  std::string cached() {
    clsItem again;
    again.intType = kChannel;
    again.strURL = channel.strURL;
    if (!again.Load(false)) return "not loaded";
    return summary(again.objRSS);
  }

  test::TempDir dir;
  // Declared after dir, so dir already exists when this path is built from it.
  std::string source = (dir / "feed.xml").string();
  clsItem channel;
};

TEST_F(RetentionFiles, RefreshAppliesTheChannelsOwnLimits) {
  feed({{"a", 3}, {"b", 2}});
  refresh();  // the first fetch: both kept, as nothing limits them yet
  EXPECT_EQ(cached(), "a/0,b/0");

  Settings settings;
  settings.keepNews = 1;
  // Unread removal comes from the settings, since the channel sets only a count, so the unread a
  // goes below.
  settings.removeUnread = true;
  setRetentionSettings(settings);
  channel.retention.keepNews = 2;  // its own limit wins over the settings'
  feed({{"a", 3}, {"b", 2}, {"c", 1}});
  RefreshOutcome outcome = refresh();
  EXPECT_TRUE(outcome.changed);
  // Three news with a limit of two: one removed, two counted.
  EXPECT_EQ(outcome.removed, 1);
  EXPECT_EQ(outcome.count, 2);  // the side file follows
  EXPECT_EQ(cached(), "b/0,c/0");

  // The same feed again: a is remembered, so nothing is new and nothing is removed.
  outcome = refresh();
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(outcome.removed, 0);
  EXPECT_EQ(cached(), "b/0,c/0");
}

TEST_F(RetentionFiles, StartUpPassThinsOnlyChannelsWithLimits) {
  feed({{"a", 3}, {"b", 2}, {"c", 1}});
  refresh();
  ChannelParticulars particulars = particularsOf(channel);
  // With neither the channel nor the settings limiting, nothing is trimmed and nothing is
  // reported.
  EXPECT_TRUE(trimChannels({particulars}, kNow).empty());  // off by default
  const auto sizeBefore = std::filesystem::file_size(channel.localPath());

  // The window shows the channel meanwhile, and marks a news read after the
  // pass changed the file: the mark lands on that news.
  clsItem shown;
  shown.intType = kChannel;
  shown.strURL = channel.strURL;
  // Loaded before the trim, so its third news is c, while the file will hold only c afterwards.
  ASSERT_TRUE(shown.Load(false));

  // A count of 1 with days left unset. All three news are unread and unread removal is off, so the
  // file keeps its size.
  particulars.retention = {1, std::nullopt};
  EXPECT_TRUE(trimChannels({particulars}, kNow).empty());  // its news are all unread
  EXPECT_EQ(std::filesystem::file_size(channel.localPath()), sizeBefore);
  Settings settings;
  settings.removeUnread = true;
  setRetentionSettings(settings);
  // With unread removal now allowed, a and b go and only this channel is reported.
  const std::vector<ChannelTrimmed> trimmed = trimChannels({particulars}, kNow);
  ASSERT_EQ(trimmed.size(), 1u);
  EXPECT_EQ(trimmed[0].key, "RSS1");
  EXPECT_EQ(trimmed[0].removed, 2);
  EXPECT_EQ(cached(), "c/0");
  EXPECT_LT(std::filesystem::file_size(channel.localPath()), sizeBefore);

  // Marks c read through the copy loaded before the trim. The save puts the mark on c in the
  // trimmed file, although c is no longer third there.
  shown.objRSS.objColChannels.Item(1)->objColItems.Item(3)->intStatus = Read;
  ASSERT_TRUE(shown.saveReadState());
  EXPECT_EQ(cached(), "c/1");
}

// Explicit limits, even a count of 0, are written, while a channel following the settings writes
// no keepNews at all.
TEST(RetentionProjectFile, ChannelsOwnLimitsSurviveASaveAndOlderFilesReadAsBefore) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  const std::string path = (dir / "project.xml").string();
  {
    clsProject project;
    // The 0 here is a value of its own, kept apart from following the settings.
    project.objColItems.Add(kChannel, "Own", "https://example.org/a", "", "").retention = {0, 30};
    project.objColItems.Add(kChannel, "Settings", "https://example.org/b", "", "");
    ASSERT_TRUE(project.Save(path));
  }
  const std::string text = test::readFile(path);
  EXPECT_NE(text.find("<keepNews><![CDATA[0]]></keepNews>"), std::string::npos);
  // Searches from the second channel's title onward, where no keepNews may follow.
  EXPECT_EQ(text.find("keepNews", text.find("Settings")), std::string::npos);

  clsProject loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.objColItems.Item(1)->retention, (ChannelRetention{0, 30}));
  EXPECT_TRUE(loaded.objColItems.Item(2)->retention.followsSettings());

  // An older hand-written file: a non-numeric keepNews reads as no value and a padded day count as
  // 7, without failing the load.
  test::writeFile(path,
                  "<NewsProject><rss><title>T</title><url>https://example.org/</url>"
                  "<keepNews>many</keepNews><keepDays> 7 </keepDays></rss></NewsProject>");
  clsProject odd;
  ASSERT_TRUE(odd.Load(path));
  EXPECT_EQ(odd.objColItems.Item(1)->retention, (ChannelRetention{std::nullopt, 7}));
}

}  // namespace
}  // namespace zp
