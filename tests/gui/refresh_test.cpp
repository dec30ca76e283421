// The background refresh: one channel per tick in tree order, against a local
// HTTP server, and the pop-up that announces news.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>
#include <QThreadPool>
#include <filesystem>

#include "base/DataLocations.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "gui/support/WindowFixture.h"
#include "project/clsItem.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using test::FeedServer;
using test::numberedFeed;
using test::WindowFixture;

class Refresh : public ::testing::Test {
 protected:
  void SetUp() override {
    server.serve("/a", numberedFeed("Alpha", 1));
    server.serve("/b", numberedFeed("Beta", 1));
    f.writeProject(
        "<folder><title>F</title><items/></folder>"
        "<rss><title>Channel A</title><url>" +
        server.url("/a") +
        "</url></rss>"
        "<webPage><title>Page</title><url>http://p/</url></webPage>"
        "<rss><title>Channel B</title><url>" +
        server.url("/b") + "</url></rss>");
    w = &f.start();
    server.takeRequests();
    frmAlert::closeInstance();
  }
  void TearDown() override { frmAlert::closeInstance(); }
  // One tick; the paths the server was asked for during it.
  std::vector<std::string> tick() {
    w->refreshNextChannel();
    return server.takeRequests();
  }

  FeedServer server;
  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(Refresh, TicksVisitTheChannelsInTreeOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tick(), V{"/a"});
  EXPECT_EQ(tick(), V{"/b"});
  EXPECT_EQ(tick(), V{});  // one tick past the last channel refreshes nothing
  EXPECT_EQ(tick(), V{"/a"});
  EXPECT_EQ(tick(), V{"/b"});
  EXPECT_TRUE(w->refreshTimer()->isActive());
  EXPECT_EQ(w->refreshTimer()->interval(), 45000);
  EXPECT_EQ(w->statusLabel()->text(), "  Preparado ...");
}

TEST_F(Refresh, PopUpOnlyWhenNewsArrive) {
  tick();  // first fetch of A: stores its cache file, announces nothing
  EXPECT_EQ(frmAlert::existingInstance(), nullptr);
  tick();  // B
  tick();  // nothing
  server.serve("/a", numberedFeed("Alpha", 2));
  tick();  // A with news
  ASSERT_NE(frmAlert::existingInstance(), nullptr);
  EXPECT_TRUE(frmAlert::existingInstance()->shownMessage().contains("Channel A"));
  frmAlert::closeInstance();
  tick();  // B, unchanged
  tick();
  tick();  // A, unchanged
  EXPECT_EQ(frmAlert::existingInstance(), nullptr);
}

TEST_F(Refresh, TheShownChannelIsListedAgainAfterItsRefresh) {
  tick();  // A's first fetch
  std::string keyA = w->project()->objColItems.Item(2)->strKey;
  w->showItem(keyA, "Channel A");
  ASSERT_EQ(w->newsList()->Count(), 0);
  w->newsList()->setSelectedIndex(0);
  server.serve("/a", numberedFeed("Alpha", 3));
  tick();
  tick();
  tick();  // A again, with two news more
  // Its cache file is read again off the window's thread while it goes on.
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  EXPECT_EQ(w->newsList()->Count(), 2);
  EXPECT_EQ(w->newsList()->SelectedIndex(), 0);
  // The rows still lead somewhere: the channel's document is loaded.
  EXPECT_EQ(w->project()->getURL(w->newsList()->Item(2)->Key()), "http://n/Alpha3");
}

// The shown channel is read again on a worker after its refresh: the page the
// pane shows is written again with the new news, unless another item was
// chosen before the read came back.
TEST_F(Refresh, TheShownPageFollowsARefreshUnlessAnotherItemWasChosen) {
  tick();  // A's first fetch
  const std::string keyA = w->project()->objColItems.Item(2)->strKey;
  const std::string keyB = w->project()->objColItems.Item(4)->strKey;
  w->showItem(keyA, "Channel A");
  server.serve("/a", numberedFeed("Alpha", 3));
  tick();
  tick();
  tick();  // A again
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  EXPECT_NE(test::readFile(newsPagePath()).find("Alpha3"), std::string::npos);
  EXPECT_EQ(w->header()->Caption(), "Channel A (3)");  // the count as the tree shows it

  // A again, and B chosen before its read comes back. The tick lets events
  // run after the read starts, so a quick read may already be back: then the
  // round is repeated with more news.
  bool readPending = false;
  for (int news = 5; !readPending && news < 25; ++news) {
    ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
    server.serve("/a", numberedFeed("Alpha", news));
    tick();
    tick();
    tick();
    readPending = w->readingShownChannel();
  }
  ASSERT_TRUE(readPending);
  w->showItem(keyB, "Channel B");
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  ASSERT_EQ(w->newsList()->Count(), 0);
  EXPECT_EQ(w->newsList()->Item(0)->Caption(), "Beta1");
  const std::string page = test::readFile(newsPagePath());
  EXPECT_NE(page.find("Beta1"), std::string::npos);
  EXPECT_EQ(page.find("Alpha"), std::string::npos);
  // The page written for A was not shown: it is deleted, not left beside.
  QThreadPool::globalInstance()->waitForDone();
  for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
    EXPECT_NE(entry.path().filename().string().rfind("tempRSS.html.", 0), 0u) << entry.path();
}

TEST_F(Refresh, ClosingWhileAChannelDownloadsEndsCleanly) {
  // A's feed is held back; once its request is in, the window closes and only
  // then lets the server answer.
  server.hold("/a");
  server.onRequest([this](const test::RecordedRequest&) {
    QMetaObject::invokeMethod(
        w,
        [this] {
          w->closeApplication();
          server.release();
        },
        Qt::QueuedConnection);
  });
  // A was fetched at start-up; what the held answer would bring is never kept.
  server.serve("/a", numberedFeed("Alpha", 5));
  const std::string cacheOfA = w->project()->objColItems.Item(2)->localPath();
  const std::string before = test::readFile(cacheOfA);
  int closed = 0;
  QObject::connect(w, &frmMain::applicationClosed, [&] { ++closed; });
  EXPECT_EQ(tick(), std::vector<std::string>{"/a"});  // returns once the window has closed
  EXPECT_EQ(test::readFile(cacheOfA), before) << "the download ended at the close";
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(w->refreshTimer()->isActive());
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace zp
