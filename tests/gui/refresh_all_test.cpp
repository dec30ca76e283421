// Refreshing now, counts that follow every change, failures that show, and
// the latest click winning over a slow channel: the window against feeds
// served from 127.0.0.1.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMetaObject>
#include <filesystem>

#include "base/FileHelpers.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/WindowRefresh.h"
#include "project/clsItem.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using test::FeedServer;
using test::numberedFeed;
using test::WindowFixture;

class RefreshAll : public ::testing::Test {
 protected:
  void SetUp() override { frmAlert::closeInstance(); }
  void TearDown() override { frmAlert::closeInstance(); }
  void project(const std::string& body) { f.writeProject(body); }
  std::string channel(const std::string& title, const std::string& path) {
    return "<rss><title>" + title + "</title><url>" + server.url(path) + "</url></rss>";
  }
  clsItem& item(const std::string& title) {
    for (QTreeWidgetItemIterator node(w->tree()); *node; ++node) {
      clsItem* it = w->project()->objColItems.Search(ProjectTree::keyOf(*node));
      if (it && it->strTitle == title) return *it;
    }
    throw std::runtime_error("no item " + title);
  }
  QTreeWidgetItem* node(const std::string& title) {
    return w->tree()->nodeByKey(item(title).strKey);
  }
  bool refreshed() {
    return f.waitFor([this] { return f.idle(); });
  }
  // One tick of the background walk, until what it asked for is back.
  void walk() {
    w->refreshNextChannel();
    EXPECT_TRUE(refreshed());
  }

  FeedServer server;
  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(RefreshAll, CountsFollowEveryRefreshAndReadState) {
  server.serve("/a", numberedFeed("Alpha", 1));
  server.serve("/b", numberedFeed("Beta", 0));
  project("<folder><title>F</title><items>" + channel("A", "/a") + channel("B", "/b") +
          "</items></folder>");
  w = &f.start();  // both fetched at start-up
  EXPECT_TRUE(f.waitFor([this] {
    return f.treeLines() == QStringList{"F (1)|4", "  A (1)|5", "  B|3"};
  })) << f.treeLines().join(",").toStdString();

  // Refresh all: two more news in A, one in B; one pop-up for both.
  server.serve("/a", numberedFeed("Alpha", 3));
  server.serve("/b", numberedFeed("Beta", 1));
  w->refreshAllAction()->trigger();
  EXPECT_TRUE(w->refresh()->running());
  ASSERT_TRUE(refreshed());
  EXPECT_TRUE(f.waitFor([this] {
    return f.treeLines() == QStringList{"F (4)|4", "  A (3)|5", "  B (1)|5"};
  })) << f.treeLines().join(",").toStdString();
  ASSERT_TRUE(frmAlert::existingInstance());
  EXPECT_EQ(w->statusLabel()->text(), "  Preparado ...");

  // The background walk, once both are due: B's count follows at once.
  server.serve("/b", numberedFeed("Beta", 2));
  f.now += std::chrono::minutes(30);
  walk();
  EXPECT_EQ(node("B")->text(0), "B (2)");

  // Read state: reading a news of A counts down.
  w->showItem(item("A").strKey, "A");
  ASSERT_EQ(w->newsList()->Count(), 2);
  w->reading()->selectNewsIndex(0);
  w->reading()->markNewsRead("http://n/Alpha1");
  EXPECT_EQ(node("A")->text(0), "A (2)");

  // A stale side file (the cache file changed behind it) is counted off the
  // window's thread at the next start; nothing is downloaded for it.
  const std::string cacheB = item("B").localPath();
  w->closeApplication();
  f.window.reset();
  std::filesystem::remove(cacheB + ".state");
  server.takeRequests();
  server.serve("/a", numberedFeed("Alpha", 3));
  w = &f.start();
  EXPECT_EQ(node("B")->text(0), "B (2)");
  EXPECT_EQ(node("A")->text(0), "A (2)");
  EXPECT_TRUE(server.takeRequests().empty()) << "counting never downloads";
}

TEST_F(RefreshAll, F5RefreshesTheSelectedFolderAndEscStops) {
  server.serve("/a", numberedFeed("Alpha", 1));
  server.serve("/b", numberedFeed("Beta", 1));
  project("<folder><title>F</title><items>" + channel("A", "/a") + "</items></folder>" +
          channel("B", "/b"));
  w = &f.start();
  server.takeRequests();
  w->showItem(w->project()->objColItems.Item(1)->strKey, "F");
  w->refreshNowAction()->trigger();
  ASSERT_TRUE(refreshed());
  EXPECT_EQ(server.takeRequests(), std::vector<std::string>{"/a"});  // the folder's channel only

  server.holdAll();
  w->refreshAllAction()->trigger();
  ASSERT_TRUE(f.waitFor([&] { return !server.requests().empty(); }));
  w->refreshAllAction()->trigger();  // the button again stops it
  ASSERT_TRUE(refreshed());
  server.release();
  EXPECT_EQ(w->statusLabel()->text(), "  Actualización detenida");
}

TEST_F(RefreshAll, AFailingChannelSaysWhyInTheTreeTheStatusLineAndThePage) {
  server.serve("/a", numberedFeed("Alpha", 1));
  server.serve("/page", "<html><body>Moved elsewhere</body></html>", "text/html");
  project(channel("Good", "/a") + channel("Gone", "/gone") + channel("Page", "/page"));
  f.useShippedLanguageFile();
  w = &f.start();
  // A channel's tooltip says when it is refreshed; a failing one first says why.
  EXPECT_TRUE(node("Good")->toolTip(0).startsWith("<p style='white-space:pre'>Refreshed: "));
  // Tooltips read markup: the reason comes escaped inside a plain block.
  EXPECT_TRUE(node("Gone")->toolTip(0).startsWith(
      "<p style='white-space:pre'>Not found (HTTP 404)\nRefreshed: "));
  EXPECT_TRUE(node("Page")->toolTip(0).startsWith(
      "<p style='white-space:pre'>Not a news feed: it is an HTML page\nRefreshed: "));
  EXPECT_NE(node("Gone")->icon(0).cacheKey(), node("Good")->icon(0).cacheKey());

  w->showItem(item("Gone").strKey, "Gone");  // fetched again, as it never was
  ASSERT_TRUE(refreshed());
  EXPECT_EQ(w->statusLabel()->text(), "  Not found (HTTP 404)");
  const std::string page = test::readFile(f.dir / "tempRSS.html");
  EXPECT_NE(
      page.find(
          "<DIV class='notice'>This channel could not be refreshed: Not found (HTTP 404)</DIV>"),
      std::string::npos);

  // Once it works again, the mark goes.
  server.serve("/gone", numberedFeed("Back", 1));
  w->refreshAllAction()->trigger();
  ASSERT_TRUE(refreshed());
  EXPECT_TRUE(node("Gone")->toolTip(0).startsWith("<p style='white-space:pre'>Refreshed: "));
  EXPECT_EQ(node("Gone")->text(0), "Gone (1)");
}

TEST_F(RefreshAll, TheLatestClickWinsOverASlowChannel) {
  server.serve("/quick", numberedFeed("Quick", 2));
  project(channel("Slow", "/slow") + channel("Quick", "/quick"));
  w = &f.start();  // Slow failed at start-up (404): it has no cache file
  ASSERT_FALSE(fileExists(item("Slow").localPath()));
  w->showItem(item("Quick").strKey, "Quick");
  server.serve("/slow", numberedFeed("Slow", 5));
  server.hold("/slow");
  // While Slow is being fetched, the user goes back to Quick; Slow arrives after.
  server.onRequest([this](const test::RecordedRequest& request) {
    if (request.path != "/slow") return;
    QMetaObject::invokeMethod(
        w,
        [this] {
          EXPECT_NE(w->statusLabel()->text().toStdString().find("Slow"), std::string::npos)
              << "fetching shows in the status line";
          w->showItem(item("Quick").strKey, "Quick");
          server.release();
        },
        Qt::QueuedConnection);
  });
  w->showItem(item("Slow").strKey, "Slow");
  ASSERT_TRUE(refreshed());
  EXPECT_EQ(w->header()->Caption(), "Quick");
  ASSERT_EQ(w->newsList()->Count(), 1);  // Quick's two news
  EXPECT_EQ(w->newsList()->Item(0)->Caption(), "Quick1");
  EXPECT_TRUE(fileExists(item("Slow").localPath())) << "Slow was still fetched and kept";
  EXPECT_EQ(node("Slow")->text(0), "Slow (5)");
}

}  // namespace
}  // namespace zp
