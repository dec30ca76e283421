// A channel's load from its cache file or its address, and the refresh that
// merges its feed into the cache file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/XmlDocument.h"
#include "feed/FeedReader.h"
#include "project/ChannelRefresh.h"
#include "project/ChannelState.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using test::readFile;
using test::writeFile;

std::string feed(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out = "<?xml version='1.0'?><rss version='2.0'><channel><title>Feed</title>";
  for (const auto& [link, date] : items)
    out += "<item><title>" + link + "</title><link>" + link + "</link><pubDate>" + date +
           "</pubDate></item>";
  return out + "</channel></rss>";
}

// "title/status" of the loaded items, in order.
std::string items(const clsItem& channel) {
  std::string out;
  for (const clsRSSChannel& ch : channel.objRSS.objColChannels)
    for (const clsRSSItem& it : ch.objColItems)
      out += (out.empty() ? "" : ",") + it.strTitle + "/" + std::to_string(it.intStatus);
  return out;
}

class LoadCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "RSS");
    setProgramFolder(dir.str());
    channel.intType = kChannel;
    channel.strKey = "RSS1";
    channel.strURL = "file://" + source;
  }
  // A refresh of the channel on another thread, as the refresh engine runs it.
  RefreshOutcome refreshOnAWorker() {
    RefreshOutcome outcome;
    std::thread worker([&] {
      ChannelParticulars particulars = particularsOf(channel);
      outcome = finishRefresh(particulars, fetchDocument(particulars.url, "", ""));
    });
    worker.join();
    return outcome;
  }
  // What a fresh load of the cache file shows.
  std::string cached() {
    clsItem again;
    again.intType = kChannel;
    again.strURL = channel.strURL;
    if (!again.Load(false)) return "not loaded";
    return items(again);
  }

  test::TempDir dir;
  std::string source = (dir / "feed.xml").string();
  clsItem channel;
};

TEST_F(LoadCycle, ReadCodes) {
  EXPECT_EQ(readFeed("", channel.objRSS).resultCode(), 1);
  EXPECT_EQ(readFeed("<rss><channel>", channel.objRSS), Status(Failure::notWellFormed, 1));
  EXPECT_EQ(channel.objRSS.objColChannels.Count(), 0);  // nothing of a broken document stays
  EXPECT_EQ(readFeed(feed({{"a", "1"}}), channel.objRSS).resultCode(), 0);
  EXPECT_EQ(items(channel), "a/0");
}

// A side file grown far past what one holds (damaged, or written by hand)
// is read as none: reading it would hold up the window.
TEST_F(LoadCycle, AnOversizedSideFileIsReadAsNone) {
  test::writeFile(source, "<rss><channel><item><title>A</title></item></channel></rss>");
  ASSERT_TRUE(channel.Load(true));
  std::optional<ChannelState> state = channel.readState();
  ASSERT_TRUE(state);
  std::string text = readFile(channel.statePath());
  const size_t end = text.rfind('}');
  ASSERT_NE(end, std::string::npos);
  text.insert(end, ", \"pad\": \"" + std::string(9 * 1024 * 1024, 'x') + "\"");
  test::writeFile(channel.statePath(), text);
  EXPECT_FALSE(channel.readState());
}

TEST_F(LoadCycle, LocalFeedIsStoredInTheCacheFileOnFirstLoad) {
  writeFile(source, feed({{"a", "1"}, {"b", "1"}}));
  ASSERT_TRUE(channel.Load(false));
  EXPECT_EQ(items(channel), "a/0,b/0");
  EXPECT_NE(readFile(channel.localPath()).find("<status>New</status>"), std::string::npos);
  writeFile(source, feed({{"c", "1"}}));  // later loads read the cache file
  ASSERT_TRUE(channel.Load(false));
  EXPECT_EQ(items(channel), "a/0,b/0");
  ASSERT_TRUE(channel.Load(true));
  EXPECT_EQ(items(channel), "c/0");
}

TEST_F(LoadCycle, UnreadableCacheFileIsDeletedAndFetchedAgain) {
  writeFile(channel.localPath(), "<rss><channel>");
  EXPECT_FALSE(channel.Load(false));
  EXPECT_EQ(channel.LastError(), 2);
  EXPECT_FALSE(fileExists(channel.localPath()));
  writeFile(source, feed({{"a", "1"}}));
  EXPECT_FALSE(channel.Merge());  // a first fetch again
  EXPECT_EQ(cached(), "a/0");
  channel.strURL = "file://" + (dir / "missing.xml").string();
  EXPECT_FALSE(channel.Load(true));
  EXPECT_EQ(channel.LastError(), 1);
}

TEST_F(LoadCycle, RefreshKeepsReadStatesAndAddsNews) {
  writeFile(source, feed({{"a", "1"}, {"b", "1"}}));
  EXPECT_FALSE(channel.Merge());  // first fetch: no news announced
  EXPECT_EQ(cached(), "a/0,b/0");
  ASSERT_TRUE(channel.Load(false));
  ASSERT_TRUE(channel.objRSS.markReadRSS("A"));
  ASSERT_TRUE(channel.writeXML());

  writeFile(source, feed({{"b", "1"}, {"c", "1"}}));
  EXPECT_TRUE(channel.Merge());
  EXPECT_EQ(channel.objRSS.objColChannels.Count(), 0);  // cleared afterwards
  EXPECT_EQ(cached(), "a/1,b/0,c/0");

  std::string before = readFile(channel.localPath());
  EXPECT_FALSE(channel.Merge());  // nothing new
  EXPECT_EQ(readFile(channel.localPath()), before);

  std::filesystem::remove(source);  // the feed is gone: nothing is lost
  EXPECT_FALSE(channel.Merge());
  EXPECT_EQ(channel.LastFetchError(), 1);
  EXPECT_EQ(cached(), "a/1,b/0,c/0");
  // The fresh fetch never leaves a file of its own behind: the cache file,
  // its side file and its row cache are all there is.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "RSS"), {}), 3);
  EXPECT_TRUE(fileExists(channel.statePath()));
  EXPECT_TRUE(fileExists(channel.rowsPath()));
}

// An element nested past the reader's limit stops the reading: the news
// before it are kept, both on the first fetch and on a refresh, and the
// channel's outcome says it was cut rather than "ok".
TEST_F(LoadCycle, AFeedCutByDeepNestingKeepsItsNewsAndSaysSo) {
  auto cutFeed = [](const std::string& before, const std::string& after) {
    std::string nested;
    for (int i = 0; i < 1100; ++i) nested += "<d>";
    return "<?xml version='1.0'?><rss version='2.0'><channel><title>Feed</title>"
           "<item><title>" +
           before + "</title><link>" + before +
           "</link></item>"
           "<item><title>x</title><link>x</link><description>" +
           nested + "</description></item><item><title>" + after + "</title><link>" + after +
           "</link></item></channel></rss>";
  };
  writeFile(source, cutFeed("a", "lost"));
  EXPECT_FALSE(channel.Load(false));
  EXPECT_EQ(channel.LastStatus().failure(), Failure::nestedTooDeep);
  // Kept up to the cut (the cut item with what it had), nothing after it.
  EXPECT_EQ(cached(), "a/0,x/0");

  writeFile(source, cutFeed("b", "lost too"));
  EXPECT_TRUE(channel.Merge());
  EXPECT_EQ(channel.LastFetchStatus().failure(), Failure::nestedTooDeep);
  EXPECT_EQ(cached(), "a/0,x/0,b/0");
  // Whole again: read whole, and "ok".
  writeFile(source, feed({{"b", "1"}, {"c", "1"}}));
  EXPECT_TRUE(channel.Merge());
  EXPECT_TRUE(channel.LastFetchStatus());
  EXPECT_EQ(cached(), "a/0,x/0,b/0,c/0");
}

TEST_F(LoadCycle, AFailedWriteIsReportedAndAnnouncesNothing) {
  writeFile(source, feed({{"a", "1"}}));
  // A folder where the cache file goes: no file can be renamed over it.
  std::filesystem::create_directory(channel.localPath());
  EXPECT_FALSE(channel.Load(false));
  EXPECT_EQ(channel.LastStatus().failure(), Failure::writeFailed);
  EXPECT_FALSE(channel.Merge());
  EXPECT_EQ(channel.LastFetchStatus().failure(), Failure::writeFailed);
  EXPECT_EQ(channel.LastFetchError(), 3);
}

// During a refresh over HTTP the cache file stays the complete merged document
// the whole time, and the channel's credentials are sent.
TEST_F(LoadCycle, RefreshOverHttpNeverExposesAPartialCacheFile) {
  test::FeedServer server;
  std::string body = feed({{"a", "1"}});
  server.handle("/feed", [&](const httplib::Request& request, httplib::Response& response) {
    if (request.get_header_value("Authorization") != "Basic bWU6c2VjcmV0") {  // me:secret
      response.status = 401;
      response.set_header("WWW-Authenticate", "Basic realm=\"feeds\"");
      return;
    }
    response.set_content(body, "application/rss+xml");
  });
  channel.strURL = server.url("/feed");
  channel.strUser = "me";
  channel.strPassword = "secret";
  EXPECT_FALSE(channel.Merge());
  EXPECT_EQ(cached(), "a/0");  // only admitted requests get the feed

  body = feed({{"a", "1"}, {"b", "2"}});
  server.hold("/feed");
  const int before = server.requestCount("/feed");
  bool changed = false;
  std::thread refresh([&] { changed = channel.Merge(); });
  // The cache file is looked at while the server holds the answer, then
  // while the refresh reads, merges and writes, until it is done.
  bool wellFormed = true;
  int looksWhileHeld = 0;
  std::atomic<bool> done = false;
  std::thread watcher([&] {
    while (!done) {
      XmlDocument doc;
      wellFormed = wellFormed && doc.load(channel.localPath());
      if (server.requestCount("/feed") > before && ++looksWhileHeld == 2) server.release();
    }
  });
  refresh.join();
  done = true;
  watcher.join();
  EXPECT_TRUE(changed);
  EXPECT_GE(looksWhileHeld, 2);
  EXPECT_TRUE(wellFormed);
  EXPECT_EQ(cached(), "a/0,b/0");
}

TEST_F(LoadCycle, RefreshesAskWhetherTheCopyIsCurrentAndRecordWhatHappened) {
  test::FeedServer server;
  test::Reply reply;
  reply.body = feed({{"a", "1"}});
  reply.etag = "\"v1\"";
  server.serve("/feed", reply);
  channel.strURL = server.url("/feed");
  EXPECT_FALSE(channel.Merge());  // the first fetch has nothing to be current against
  EXPECT_EQ(server.requests().back().header("If-None-Match"), "");
  // Stored in our own format, described by the side file.
  EXPECT_NE(readFile(channel.localPath()).find("<status>New</status>"), std::string::npos);
  std::optional<ChannelState> state = channel.readState();
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->describes(channel.localPath()));
  EXPECT_EQ(state->etag, "\"v1\"");
  EXPECT_EQ(state->newCount, 1);

  // 304: the cache file is not even rewritten.
  const FileStamp stamp = FileStamp::of(channel.localPath());
  EXPECT_FALSE(channel.Merge());
  EXPECT_EQ(server.requests().back().header("If-None-Match"), "\"v1\"");
  EXPECT_TRUE(channel.LastFetchStatus().isOk());
  EXPECT_EQ(FileStamp::of(channel.localPath()), stamp);

  reply.body = feed({{"a", "1"}, {"b", "1"}});
  reply.etag = "\"v2\"";
  server.serve("/feed", reply);
  EXPECT_TRUE(channel.Merge());
  EXPECT_EQ(channel.readState()->etag, "\"v2\"");
  EXPECT_EQ(channel.readState()->newCount, 2);

  // A failure is kept with its reason; what was cached stays.
  test::Reply gone;
  gone.status = 404;
  server.serve("/feed", gone);
  EXPECT_FALSE(channel.Merge());
  EXPECT_EQ(channel.LastFetchStatus(), Status(Failure::httpStatus, 404));
  state = channel.readState();
  EXPECT_EQ(state->last, Status(Failure::httpStatus, 404));
  EXPECT_EQ(state->count, 2);
  EXPECT_EQ(cached(), "a/0,b/0");

  // An HTML page is not a feed, and says so.
  server.serve("/feed", "<html><body>Moved</body></html>", "text/html");
  EXPECT_FALSE(channel.Merge());
  EXPECT_EQ(channel.LastFetchStatus(), Status(Failure::notAFeed, kNotAFeedHtmlPage));
}

TEST_F(LoadCycle, OrphanedTemporaryFilesOfTheChannelGoBeforeItsRefresh) {
  writeFile(source, feed({{"a", "1"}}));
  EXPECT_FALSE(channel.Merge());
  const std::string cache = channel.localPath();
  for (const std::string& leftover :
       {cache + ".a1B2c3", cache + ".state.Zz9900", cache + ".rows.Q1w2E3", cache + ".refresh"})
    writeFile(leftover, "left by a killed run");
  const std::string other = (dir / "RSS" / "other.RSS.a1B2c3").string();
  writeFile(other, "another channel's");
  EXPECT_FALSE(channel.Merge());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir / "RSS"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{channel.LocalFile(), channel.LocalFile() + ".rows",
                                             channel.LocalFile() + ".state", "other.RSS.a1B2c3"}));
}

TEST_F(LoadCycle, ReadStatesWrittenOverARefreshedFileKeepItsNews) {
  writeFile(source, feed({{"a", "1"}, {"b", "1"}}));
  ASSERT_TRUE(channel.Load(false));  // the window shows the channel
  // Meanwhile a refresh on another thread, on an item of its own, adds news.
  writeFile(source, feed({{"a", "1"}, {"b", "1"}, {"c", "1"}}));
  RefreshOutcome outcome = refreshOnAWorker();
  EXPECT_TRUE(outcome.changed);
  EXPECT_EQ(outcome.newCount, 3);
  // Then the user reads a news of the document the window holds.
  ASSERT_TRUE(channel.objRSS.markReadRSS("A"));
  ASSERT_TRUE(channel.saveReadState());
  EXPECT_EQ(cached(), "a/1,b/0,c/0");
  EXPECT_EQ(channel.readState()->newCount, 2);
}

std::int64_t secondsNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// News are dated by the fetch that first brought them, and a star stays
// through refreshes and through a save over a file a refresh replaced.
TEST_F(LoadCycle, StarsAndFirstSeenTimesLastThroughRefreshes) {
  auto item = [&](int i) -> clsRSSItem& {
    return *channel.objRSS.objColChannels.Item(1)->objColItems.Item(i);
  };
  writeFile(source, feed({{"a", "1"}}));
  const std::int64_t firstFetch = secondsNow();
  EXPECT_FALSE(channel.Merge());
  ASSERT_TRUE(channel.Load(false));
  EXPECT_GE(item(1).firstSeen, firstFetch);
  EXPECT_LE(item(1).firstSeen, secondsNow());
  item(1).firstSeen = 100;  // long ago, to be told from a later fetch's time
  item(1).starred = true;
  ASSERT_TRUE(channel.writeXML());

  writeFile(source, feed({{"a", "2"}, {"b", "1"}}));  // a changed, b new
  const std::int64_t refresh = secondsNow();
  EXPECT_TRUE(channel.Merge());
  ASSERT_TRUE(channel.Load(false));
  EXPECT_TRUE(item(1).starred);
  EXPECT_EQ(item(1).firstSeen, 100);
  EXPECT_FALSE(item(2).starred);
  EXPECT_GE(item(2).firstSeen, refresh);
  EXPECT_LE(item(2).firstSeen, secondsNow());

  // The window stars b while a refresh replaces the file it read.
  writeFile(source, feed({{"a", "2"}, {"b", "1"}, {"c", "1"}}));
  RefreshOutcome outcome = refreshOnAWorker();
  ASSERT_TRUE(outcome.changed);
  item(2).starred = true;
  ASSERT_TRUE(channel.saveReadState());
  clsRSS stored;
  ASSERT_TRUE(readFeedFile(channel.localPath(), stored));
  std::string stars;
  for (const clsRSSItem& it : stored.objColChannels.Item(1)->objColItems)
    stars += it.strTitle + (it.starred ? "*" : "-");
  EXPECT_EQ(stars, "a*b*c-");
}

}  // namespace
}  // namespace zp
