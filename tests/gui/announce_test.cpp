// Announcing news: the pop-up's texts, a title on it that shows its news in
// the window, "mark all read" on it, and the desktop's notifications over a
// notification service of the test's own on its session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMouseEvent>
#include <QTreeWidget>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "gui/support/MouseClick.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/DesktopNotifier.h"
#include "mainwindow/NewsAnnouncer.h"
#include "project/clsItem.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using test::FeedServer;
using test::numberedFeed;
using test::WindowFixture;

// Builds each channel's news in turn, numbered 1 to its count and titled "<channel> news <n>";
// {{"A", 2}, {"B", 1}} gives A's two news, then B's one.
std::vector<AnnouncedNews> newsOf(const std::vector<std::pair<std::string, int>>& channels) {
  std::vector<AnnouncedNews> news;
  for (const auto& [channel, count] : channels)
    for (int i = 1; i <= count; ++i)
      news.push_back({channel,
                      {"RSSChannel1", "RSSItem" + std::to_string(i),
                       channel + " news " + std::to_string(i), "", ""}});
  return news;
}

// The heading names the channel when all news share one and counts channels otherwise. Only five
// titles are listed, and "more" counts the rest: two news of A and ten of B make twelve, so five
// are listed and seven are counted.
TEST(AlertNewsFor, ListsFiveTitlesAndCountsTheRest) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, int>> channels;
    QString heading;
    int titles;
    QString more;
  } cases[] = {
      {"one_news", {{"A", 1}}, "Nuevas noticias de 'Title A'", 1, ""},
      {"five_listed_whole", {{"A", 5}}, "Nuevas noticias de 'Title A'", 5, ""},
      {"six_one_more", {{"A", 6}}, "Nuevas noticias de 'Title A'", 5, "y 1 más"},
      {"two_channels", {{"A", 2}, {"B", 10}}, "Nuevas noticias de 2 canales", 5, "y 7 más"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<AnnouncedNews> news = newsOf(c.channels);
    std::vector<std::string> channelTitles;
    // alertNewsFor gets one channel title for each news, not one for each channel, so A's title
    // repeats once per news of A.
    for (const AnnouncedNews& n : news) channelTitles.push_back("Title " + n.channel);
    const AlertNews alert = alertNewsFor(news, channelTitles);
    EXPECT_EQ(alert.heading, c.heading);
    ASSERT_EQ(alert.titles.size(), c.titles);
    // The listed titles are the first five news in order; with two news of A and ten of B, that is
    // A's two and then B's first three.
    for (int i = 0; i < c.titles; ++i)
      EXPECT_EQ(alert.titles[i], QString::fromStdString(news[static_cast<size_t>(i)].news.title));
    EXPECT_EQ(alert.more, c.more);
    // The mark-all-read text is given even when a single news is announced.
    EXPECT_FALSE(alert.markAllRead.isEmpty());
  }
}

// The eight values are the arguments of the desktop notification service's Notify call, in its
// order. The body is escaped and joined by newlines, while the summary is left as it is. The
// action list pairs the key "default" with its label, the action taken when the notification
// itself is chosen.
TEST(DesktopNotification, ArgumentsEscapeTitlesAndOfferTheDefaultAction) {
  const QVariantList args =
      notifyArguments("New news from 'A & B'", {"<b>Bold</b> & co", "and 2 more"}, "Show", 8000, 7);
  ASSERT_EQ(args.size(), 8);
  EXPECT_EQ(args[0].toString(), "Zorvik Pelrin");
  EXPECT_EQ(args[1].toUInt(), 7u) << "replaces the last notification";
  EXPECT_EQ(args[3].toString(), "New news from 'A & B'") << "the summary is never markup";
  EXPECT_EQ(args[4].toString(), "&lt;b&gt;Bold&lt;/b&gt; &amp; co\nand 2 more");
  EXPECT_EQ(args[5].toStringList(), (QStringList{"default", "Show"}));
  EXPECT_EQ(args[7].toInt(), 8000);
}

// Two channels; the walk's refresh brings seven news to Channel A.
class AnnouncingNews : public ::testing::Test {
 protected:
  // Each feed starts with one news, which the first fetch at start brings. Closing the pop-up
  // afterwards leaves only the pop-ups of the test's own refresh to be seen.
  void SetUp() override {
    server.serve("/a", numberedFeed("Alpha", 1));
    server.serve("/b", numberedFeed("Beta", 1));
    f.writeProject("<rss><title>Channel A</title><url>" + server.url("/a") +
                   "</url></rss><rss><title>Channel B</title><url>" + server.url("/b") +
                   "</url></rss>");
    w = &f.start();
    frmAlert::closeInstance();
  }
  void TearDown() override { frmAlert::closeInstance(); }
  // Positions start at 1: Channel A is at 1 and Channel B at 2.
  std::string key(int position) { return w->project()->objColItems.Item(position)->strKey; }
  QTreeWidgetItem* node(int position) { return w->tree()->nodeByKey(key(position)); }
  // The walk refreshes A with news.
  void newsForA() {
    // Eight news where there was one: Alpha2 to Alpha8 are the seven new ones. The first five are
    // listed, and "y 2 más" counts Alpha7 and Alpha8.
    server.serve("/a", numberedFeed("Alpha", 8));
    // Moving the fixture's clock makes both channels due, so the walk refreshes them. Waiting for
    // idle lets every fetch and its announcement finish.
    f.now += std::chrono::minutes(30);  // both channels due
    w->refreshNextChannel();
    ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
  }

  FeedServer server;
  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(AnnouncingNews, TheTitleClickedShowsItsNewsInTheWindow) {
  // With B shown, the click must switch the window over to A.
  w->showItem(key(2), "Channel B");  // another channel shows meanwhile
  newsForA();
  frmAlert* alert = frmAlert::existingInstance();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->shownNews().heading, "Nuevas noticias de 'Channel A'");
  EXPECT_EQ(alert->shownNews().titles,
            (QStringList{"Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6"}));
  EXPECT_EQ(alert->shownNews().more, "y 2 más");

  // Titles are counted from 0, so the one at 2 is Alpha4, after Alpha2 and Alpha3.
  clickAt(*alert, alert->newsTitleRect(2).center());
  ASSERT_TRUE(f.waitFor([&] {
    const int selected = w->newsList()->SelectedIndex();
    const auto row = w->newsList()->Item(selected);
    return selected >= 0 && row && row->Caption() == "Alpha4";
  }));
  // The reading pane, the tree's current node and the current news all follow the clicked title.
  EXPECT_EQ(w->reading()->shownKey(), key(1));
  EXPECT_EQ(w->tree()->currentItem(), node(1));
  EXPECT_EQ(w->currentNews(), w->newsList()->Item(w->newsList()->SelectedIndex())->Key());
  // Shown, so read: eight news were new.
  EXPECT_TRUE(f.waitFor([&] { return node(1)->text(0) == "Channel A (7)"; }))
      << node(1)->text(0).toStdString();
}

TEST_F(AnnouncingNews, MarkAllReadMarksOnlyTheNewsAnnounced) {
  newsForA();
  frmAlert* alert = frmAlert::existingInstance();
  ASSERT_NE(alert, nullptr);
  ASSERT_EQ(node(1)->text(0), "Channel A (8)");
  clickAt(*alert, alert->markAllReadRect().center());
  // Alpha1 came with the first fetch and stays new; the seven announced are read.
  ASSERT_TRUE(f.waitFor([&] { return node(1)->text(0) == "Channel A (1)" && !w->markingInBulk(); }))
      << node(1)->text(0).toStdString();
  // Loading the channel again checks the news stored for it, not only the count in the tree.
  clsItem& a = *w->project()->objColItems.Item(1);
  ASSERT_TRUE(a.Load(false));
  EXPECT_EQ(a.objRSS.countNewItems(), 1);
}

TEST_F(AnnouncingNews, NothingShowsWhenAnnouncingIsOff) {
  w->announcer()->setMode(Announce::none);
  newsForA();
  EXPECT_EQ(frmAlert::existingInstance(), nullptr);
  // With announcing off nothing shows, yet the seven news are still recorded as announced.
  EXPECT_EQ(w->announcer()->announced().size(), 7u);
}

// The desktop's notification service, as the test's own object on the
// session bus (ctest runs this program on a bus of its own).
class FakeNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  // Filled in call order, one entry for each Notify received.
  QStringList summaries;
  QStringList bodies;
 public slots:
  // Records the summary and body, and answers 42 as the notification's id, the id that the
  // ActionInvoked signal below carries back.
  uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap&, int) {
    summaries << summary;
    bodies << body;
    return 42;
  }
};

TEST_F(AnnouncingNews, TheDesktopNotificationLeadsToTheNewestNews) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_TRUE(bus.isConnected()) << "runs on a session bus of its own (dbus-run-session)";
  FakeNotifications service;
  // Exporting the slots makes Notify callable at the notifier's path. Claiming the service name
  // lets the notifier find a service there.
  ASSERT_TRUE(
      bus.registerObject(DesktopNotifier::kPath, &service, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService(DesktopNotifier::kService));
  w->announcer()->setMode(Announce::desktop);
  newsForA();
  ASSERT_TRUE(f.waitFor([&] { return !service.summaries.isEmpty(); }));
  EXPECT_EQ(service.summaries.last(), "Nuevas noticias de 'Channel A'");
  EXPECT_EQ(service.bodies.last(), "Alpha2\nAlpha3\nAlpha4\nAlpha5\nAlpha6\ny 2 más");
  EXPECT_EQ(frmAlert::existingInstance(), nullptr) << "the desktop's notification, not the pop-up";

  // The user chooses the notification: the newest news shows.
  w->showItem(key(2), "Channel B");
  // An ActionInvoked signal with id 42 and the "default" action stands for the user choosing the
  // notification.
  QDBusMessage chosen = QDBusMessage::createSignal(DesktopNotifier::kPath,
                                                   DesktopNotifier::kInterface, "ActionInvoked");
  chosen << 42u << QString("default");
  ASSERT_TRUE(bus.send(chosen));
  // Alpha2, the first title announced, must become the selected news.
  EXPECT_TRUE(f.waitFor([&] {
    const auto row = w->newsList()->Item(w->newsList()->SelectedIndex());
    return w->newsList()->SelectedIndex() >= 0 && row && row->Caption() == "Alpha2";
  }));
  // With the service gone, the next announcement falls back to the window's own pop-up.
  bus.unregisterService(DesktopNotifier::kService);
  bus.unregisterObject(DesktopNotifier::kPath);

  // Without a service, the window's own pop-up says it.
  server.serve("/a", numberedFeed("Alpha", 9));
  f.now += std::chrono::minutes(30);
  w->refreshNextChannel();  // both due: A brings news
  EXPECT_TRUE(f.waitFor([&] { return frmAlert::existingInstance() != nullptr; }));
  EXPECT_EQ(frmAlert::existingInstance()->shownNews().titles, QStringList{"Alpha9"});
}

}  // namespace
}  // namespace zp

#include "announce_test.moc"
