// The background refresh: at each tick the channels due, against a local
// HTTP server, and the pop-up that announces news.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/DataLocations.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "mainwindow/WorkerPool.h"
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
  // One tick, after (by default) the user's interval has passed, until what
  // it asked for is back and shown; the paths the server was asked for
  // during it, in order.
  std::vector<std::string> tick(std::chrono::minutes later = std::chrono::minutes(30)) {
    f.now += later;
    w->refreshNextChannel();
    EXPECT_TRUE(f.waitFor([&] { return f.idle(); }));
    std::vector<std::string> asked = server.takeRequests();
    std::sort(asked.begin(), asked.end());
    return asked;
  }
  // One tick once the channels are due, until its outcome is taken (the
  // shown channel may still be read again on a worker).
  void tickUntilTaken() {
    f.now += std::chrono::minutes(30);
    w->refreshNextChannel();
    EXPECT_TRUE(f.waitFor([&] { return !w->refresh()->busy(); }));
  }

  FeedServer server;
  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(Refresh, ATickRefreshesTheChannelsDueAndNothingElse) {
  using V = std::vector<std::string>;
  using std::chrono::minutes;
  // Both were fetched at start-up: nothing is due before the interval ends.
  EXPECT_EQ(tick(minutes(29)), V{});
  EXPECT_EQ(tick(minutes(1)), (V{"/a", "/b"}));
  EXPECT_EQ(tick(minutes(0)), V{});
  // A's own interval is ten minutes; B is never refreshed by the walk.
  w->project()->objColItems.Item(2)->refreshMinutes = 10;
  w->project()->objColItems.Item(4)->refreshMinutes = clsItem::kRefreshNever;
  EXPECT_EQ(tick(minutes(10)), V{"/a"});
  EXPECT_EQ(tick(minutes(5)), V{});
  EXPECT_EQ(tick(minutes(5)), V{"/a"});
  EXPECT_EQ(tick(minutes(24 * 60)), V{"/a"});
  EXPECT_TRUE(w->refreshTimer()->isActive());
  EXPECT_EQ(w->refreshTimer()->interval(), 45000);
  EXPECT_EQ(w->statusLabel()->text(), "  Preparado ...");
}

TEST_F(Refresh, PopUpOnlyWhenNewsArrive) {
  tick();  // both unchanged
  EXPECT_EQ(frmAlert::existingInstance(), nullptr);
  server.serve("/a", numberedFeed("Alpha", 2));
  tick();  // A with news
  ASSERT_NE(frmAlert::existingInstance(), nullptr);
  EXPECT_TRUE(frmAlert::existingInstance()->shownMessage().contains("Channel A"));
  frmAlert::closeInstance();
  tick();  // both unchanged
  EXPECT_EQ(frmAlert::existingInstance(), nullptr);
  // Channels due together that bring news share one pop-up.
  server.serve("/a", numberedFeed("Alpha", 3));
  server.serve("/b", numberedFeed("Beta", 2));
  tick();
  ASSERT_NE(frmAlert::existingInstance(), nullptr);
  EXPECT_EQ(frmAlert::existingInstance()->shownMessage(), "Nuevas noticias de 2 canales");
}

TEST_F(Refresh, StatusLineAndTooltipSayWhenTheChannelIsDue) {
  const clsItem& a = *w->project()->objColItems.Item(2);
  tick();
  const auto timeText = [](WallClock::time_point at) {
    return QLocale().toString(
        QDateTime::fromSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count()),
        QLocale::ShortFormat);
  };
  const QString expected = "Actualizado: " + timeText(f.now) + " · Próxima actualización: " +
                           timeText(f.now + std::chrono::minutes(30));
  EXPECT_TRUE(w->tree()->nodeByKey(a.strKey)->toolTip(0).contains(expected))
      << w->tree()->nodeByKey(a.strKey)->toolTip(0).toStdString();
  w->showItem(a.strKey, "Channel A");
  EXPECT_EQ(w->scheduleLabel()->text().trimmed(), expected);
  EXPECT_EQ(w->scheduleLabel()->textFormat(), Qt::PlainText);
  // A failed refresh says why, then when it is tried again.
  test::Reply busy;
  busy.status = 503;
  busy.headers = {{"Retry-After", "3600"}};
  server.serve("/a", busy);
  tick();
  EXPECT_TRUE(w->tree()->nodeByKey(a.strKey)->toolTip(0).contains(
      "Actualizado: " + timeText(f.now) +
      " · Próxima actualización: " + timeText(f.now + std::chrono::hours(1))));
  EXPECT_EQ(w->scheduleLabel()->text().trimmed(),
            "Actualizado: " + timeText(f.now) +
                " · Próxima actualización: " + timeText(f.now + std::chrono::hours(1)));
}

TEST_F(Refresh, TheScheduleOutlivesTheRun) {
  tick();
  w->closeApplication();
  const std::string kept = test::readFile(f.dir / "Data/schedule.json");
  EXPECT_NE(kept.find(server.url("/a")), std::string::npos);
  EXPECT_NE(kept.find(server.url("/b")), std::string::npos);
}

TEST_F(Refresh, TheShownChannelIsListedAgainAfterItsRefresh) {
  tick();  // A's first fetch
  std::string keyA = w->project()->objColItems.Item(2)->strKey;
  w->showItem(keyA, "Channel A");
  ASSERT_EQ(w->newsList()->Count(), 0);
  w->newsList()->setSelectedIndex(0);
  const std::string selected = w->newsList()->Item(0)->Key();
  server.serve("/a", numberedFeed("Alpha", 3));
  tick();  // A again, with two news more
  // Its cache file is read again off the window's thread while it goes on.
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  EXPECT_EQ(w->newsList()->Count(), 2);
  // The same news stays selected, wherever the newest-first order puts it
  // (the news seen a second later go first).
  ASSERT_GE(w->newsList()->SelectedIndex(), 0);
  EXPECT_EQ(w->newsList()->Item(w->newsList()->SelectedIndex())->Key(), selected);
  // The rows still lead somewhere: the channel's document is loaded.
  QStringList links;
  for (int i = 0; i <= w->newsList()->Count(); ++i)
    links << QString::fromStdString(w->project()->getURL(w->newsList()->Item(i)->Key()));
  links.sort();
  EXPECT_EQ(links, (QStringList{"http://n/Alpha1", "http://n/Alpha2", "http://n/Alpha3"}));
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
  tick();  // A again
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  EXPECT_NE(test::readFile(newsPagePath()).find("Alpha3"), std::string::npos);
  EXPECT_EQ(w->header()->Caption(), "Channel A (3)");  // the count as the tree shows it

  // A again, and B chosen before its read comes back: the workers that read
  // cache files are kept busy until B has been chosen, so A's read waits.
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  server.serve("/a", numberedFeed("Alpha", 5));
  QThreadPool* pool = workerPool();
  QSemaphore go, started;
  for (int i = 0; i < pool->maxThreadCount(); ++i)
    pool->start([&] {
      started.release();
      go.acquire();
    });
  started.acquire(pool->maxThreadCount());
  tickUntilTaken();
  const bool readPending = w->reading()->readingShownChannel();
  w->showItem(keyB, "Channel B");
  go.release(pool->maxThreadCount());
  ASSERT_TRUE(readPending);
  ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  ASSERT_EQ(w->newsList()->Count(), 0);
  EXPECT_EQ(w->newsList()->Item(0)->Caption(), "Beta1");
  const std::string page = test::readFile(newsPagePath());
  EXPECT_NE(page.find("Beta1"), std::string::npos);
  EXPECT_EQ(page.find("Alpha"), std::string::npos);
  // The page written for A was not shown: it is deleted, not left beside.
  workerPool()->waitForDone();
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
  EXPECT_FALSE(tick().empty());  // back once the window has closed
  EXPECT_EQ(test::readFile(cacheOfA), before) << "the download ended at the close";
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(w->refreshTimer()->isActive());
  EXPECT_FALSE(w->isVisible());
}

// While the walk's download waits on a slow server, the window goes on: the
// user clicks, ticks come, other channels are fetched and refreshed, and
// every channel's outcome is its own.
class RefreshWhileWaiting : public ::testing::Test {
 protected:
  void SetUp() override {
    server.serve("/a", numberedFeed("Alpha", 1));
    server.serve("/b", numberedFeed("Beta", 1));
    // N fails at start-up: it has never been fetched when the test begins.
    f.writeProject(channel("Channel A", "/a") + channel("Channel B", "/b") +
                   channel("Channel N", "/n"));
    w = &f.start();
    server.serve("/n", numberedFeed("Nu", 2));
    server.takeRequests();
    frmAlert::closeInstance();
  }
  void TearDown() override { frmAlert::closeInstance(); }
  std::string channel(const std::string& title, const std::string& path) {
    return "<rss><title>" + title + "</title><url>" + server.url(path) + "</url></rss>";
  }
  std::string key(int position) { return w->project()->objColItems.Item(position)->strKey; }
  // The walk's tick reaches A, whose answer the server holds back.
  void tickIntoAHeldDownload() {
    server.serve("/a", numberedFeed("Alpha", 3));
    server.hold("/a");
    f.now += std::chrono::minutes(30);
    w->refreshNextChannel();
    ASSERT_TRUE(f.waitFor([&] { return server.requestCount("/a") > 0; }));
    // B and N came due too; their refreshes end before the test asks again,
    // or a later request would join one that already has the old answer.
    ASSERT_TRUE(
        f.waitFor([&] { return !w->refresh()->asked(key(2)) && !w->refresh()->asked(key(3)); }));
  }
  bool settled() {
    return f.waitFor([&] { return f.idle(); });
  }

  FeedServer server;
  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(RefreshWhileWaiting, AClickLeavesTheWalksTimerAlone) {
  const int before = w->refreshTimer()->remainingTime();
  tickIntoAHeldDownload();
  w->showItem(key(2), "Channel B");
  EXPECT_TRUE(w->refreshTimer()->isActive());
  EXPECT_LE(w->refreshTimer()->remainingTime(), before) << "the click started the timer again";
  server.release();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(w->channelNodes()->outcome(key(1)).isOk());
  EXPECT_EQ(w->tree()->nodeByKey(key(1))->text(0), "Channel A (3)");
}

TEST_F(RefreshWhileWaiting, ASecondTickFinishesAndBothChannelsAreRefreshed) {
  tickIntoAHeldDownload();
  server.serve("/b", numberedFeed("Beta", 2));
  f.now += std::chrono::minutes(30);
  w->refreshNextChannel();  // B due again, while A still waits
  ASSERT_TRUE(f.waitFor([&] { return w->tree()->nodeByKey(key(2))->text(0) == "Channel B (2)"; }));
  EXPECT_TRUE(w->refresh()->busy()) << "A is still on its way";
  server.release();
  ASSERT_TRUE(settled());
  EXPECT_EQ(w->tree()->nodeByKey(key(1))->text(0), "Channel A (3)");
  EXPECT_TRUE(w->channelNodes()->outcome(key(1)).isOk());
  EXPECT_TRUE(w->channelNodes()->outcome(key(2)).isOk());
}

TEST_F(RefreshWhileWaiting, ANeverFetchedChannelChosenMeanwhileFailsNoOther) {
  // N waits for the user: the walk leaves it.
  w->project()->objColItems.Item(3)->refreshMinutes = clsItem::kRefreshNever;
  tickIntoAHeldDownload();
  w->showItem(key(3), "Channel N");
  ASSERT_TRUE(f.waitFor([&] { return w->newsList()->Count() == 1; }));  // N's two news
  EXPECT_EQ(w->newsList()->Item(0)->Caption(), "Nu1");
  EXPECT_TRUE(w->channelNodes()->outcome(key(3)).isOk());
  server.release();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(w->channelNodes()->outcome(key(1)).isOk()) << "the walk's download was not cancelled";
  EXPECT_EQ(w->tree()->nodeByKey(key(1))->text(0), "Channel A (3)");
}

TEST_F(RefreshWhileWaiting, TheLastClickIsTheShownItemAndItsRefreshReachesTheList) {
  server.hold("/n");
  w->showItem(key(3), "Channel N");  // waits for N's first fetch
  ASSERT_TRUE(f.waitFor([&] { return server.requestCount("/n") > 0; }));
  w->tree()->setCurrentItem(w->tree()->nodeByKey(key(2)));  // the user goes on meanwhile
  server.release();
  ASSERT_TRUE(settled());
  EXPECT_EQ(w->header()->Caption(), "Channel B (1)");
  ASSERT_EQ(w->newsList()->Count(), 0);
  EXPECT_EQ(w->newsList()->Item(0)->Caption(), "Beta1");
  // B's next refresh reaches its list.
  server.serve("/b", numberedFeed("Beta", 2));
  w->refreshNowAction()->trigger();
  ASSERT_TRUE(settled());
  EXPECT_EQ(w->newsList()->Count(), 1);
}

TEST_F(RefreshWhileWaiting, TheShownChannelIsRefreshedWhileTheWalkWaits) {
  w->tree()->setCurrentItem(w->tree()->nodeByKey(key(2)));
  ASSERT_TRUE(f.waitFor([&] { return w->header()->Caption() == "Channel B (1)"; }));
  tickIntoAHeldDownload();
  server.serve("/b", numberedFeed("Beta", 3));
  w->refreshNowAction()->trigger();  // F5 on the shown channel
  ASSERT_TRUE(f.waitFor([&] { return w->newsList()->Count() == 2; }));
  EXPECT_EQ(w->header()->Caption(), "Channel B (3)");
  server.release();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(w->channelNodes()->outcome(key(1)).isOk());
  EXPECT_TRUE(w->channelNodes()->outcome(key(2)).isOk());
  EXPECT_EQ(w->newsList()->Count(), 2);
}

TEST_F(Refresh, AMovedChannelKeepsItsSchedule) {
  const std::string keyB = w->project()->objColItems.Item(4)->strKey;
  const std::string keyF = w->project()->objColItems.Item(1)->strKey;
  using V = std::vector<std::string>;
  EXPECT_EQ(tick(std::chrono::minutes(20)), V{});
  ASSERT_EQ(w->organiser()->moveItem(keyB, keyF, DropPlace::Into), clsProject::MoveOutcome::moved);
  EXPECT_EQ(tick(std::chrono::minutes(0)), V{});
  EXPECT_EQ(tick(std::chrono::minutes(10)), (V{"/a", "/b"}));
}

}  // namespace
}  // namespace zp
