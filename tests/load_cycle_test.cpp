// A channel's load from its cache file or its address, and the refresh that
// merges its feed into the cache file.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/XmlDocument.h"
#include "feed/FeedReader.h"
#include "project/clsItem.h"
#include "retrieval/EventPump.h"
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
  // What a fresh load of the cache file shows.
  std::string cached() {
    clsItem again;
    again.intType = kChannel;
    again.strURL = channel.strURL;
    again.Load(false);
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
  channel.writeXML();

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
  // The fresh fetch never leaves a file of its own behind: the cache file and
  // its side file are all there is.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "RSS"), {}), 2);
  EXPECT_TRUE(fileExists(channel.statePath()));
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
class SlowServer {
 public:
  SlowServer() {
    server_.Get("/feed", [this](const httplib::Request& req, httplib::Response& res) {
      sawCredentials = req.has_header("Authorization");
      if (!sawCredentials) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"feeds\"");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      res.set_content(body, "application/rss+xml");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SlowServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/feed"; }

  std::string body;
  std::atomic<bool> sawCredentials{false};

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

class CachePeeker : public EventPump {
 public:
  explicit CachePeeker(std::string path) : path_(std::move(path)) {}
  void processEvents() override {
    XmlDocument doc;
    wellFormed = wellFormed && doc.load(path_);
    ++calls;
  }
  bool wellFormed = true;
  int calls = 0;

 private:
  std::string path_;
};

TEST_F(LoadCycle, RefreshOverHttpNeverExposesAPartialCacheFile) {
  SlowServer server;
  server.body = feed({{"a", "1"}});
  channel.strURL = server.url();
  channel.strUser = "me";
  channel.strPassword = "secret";
  EXPECT_FALSE(channel.Merge());
  EXPECT_TRUE(server.sawCredentials);
  server.sawCredentials = false;
  server.body = feed({{"a", "1"}, {"b", "2"}});
  CachePeeker peeker(channel.localPath());
  setEventPump(&peeker);
  bool changed = channel.Merge();
  setEventPump(nullptr);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(server.sawCredentials);
  EXPECT_GT(peeker.calls, 0);
  EXPECT_TRUE(peeker.wellFormed);
  EXPECT_EQ(cached(), "a/0,b/0");
}

}  // namespace
}  // namespace zp
