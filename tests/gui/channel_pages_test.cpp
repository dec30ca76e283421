// A channel's page in the window: 50 news at a time in the list's order,
// the next ones through the page's own link, in the order the first page
// was written in, and nothing of it left once another item is shown. A
// folder's page likewise shows its channels ten at a time.
#include <gtest/gtest.h>

#include <QWebEngineScript>
#include <QWebEngineView>
#include <cstdio>

#include "base/FileHelpers.h"
#include "controls/newslist/ListMultiple.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ReadingPane.h"

namespace zp {
namespace {

using test::WindowFixture;

// The news titles a page shows, in order.
std::vector<std::string> titlesOn(const std::string& page) {
  std::vector<std::string> titles;
  const std::string title = "<div class=\"itemTitle\"><a href=\"";
  for (std::size_t at = page.find(title); at != std::string::npos; at = page.find(title, at + 1)) {
    const std::size_t start = page.find("\">", at + title.size()) + 2;
    titles.push_back(page.substr(start, page.find("</a>", start) - start));
  }
  return titles;
}

std::vector<std::string> titles(int from, int to, int step) {
  std::vector<std::string> out;
  char name[8];
  for (int n = from; n != to + step; n += step) {
    std::snprintf(name, sizeof name, "T%03d", n);
    out.push_back(name);
  }
  return out;
}

// The pane of a started window, and what it shows.
class PaneFixture : public ::testing::Test {
 protected:
  void start() {
    w = &f.start();
    QObject::connect(w->readingPane(), &ReadingPane::NavigateComplete2,
                     [this](const QString& url) { finished << url; });
  }
  // What the pane shows once its latest navigation has finished.
  std::string shownHtml() {
    std::string html;
    bool done = false;
    w->readingPane()->page()->toHtml([&](const QString& text) {
      html = text.toStdString();
      done = true;
    });
    EXPECT_TRUE(f.waitFor([&] { return done; }));
    return html;
  }
  // Until the pane has finished loading url since the last call.
  bool loaded(const QString& url) {
    const bool done = f.waitFor([&] { return finished.contains(url); });
    finished.clear();
    return done;
  }
  // Clicks the first link at the foot of the page shown.
  bool clickFirstPageLink() {
    bool clicked = false;
    w->readingPane()->page()->runJavaScript("document.querySelector('.moreNews a').click()",
                                            QWebEngineScript::ApplicationWorld,
                                            [&](const QVariant&) { clicked = true; });
    return f.waitFor([&] { return clicked; });
  }

  WindowFixture f;
  frmMain* w = nullptr;
  QStringList finished;  // the addresses the pane finished loading
};

class ChannelPages : public PaneFixture {
 protected:
  void SetUp() override {
    std::string items;
    char item[200];
    for (int n = 1; n <= 120; ++n) {
      std::snprintf(item, sizeof item,
                    "<item><title>T%03d</title><link>http://n/%d</link><pubDate>%d</pubDate>"
                    "</item>",
                    n, n, 1700000000 + n * 60);
      items += item;
    }
    const std::string many = f.writeFeed("many.xml", items);
    const std::string other = f.writeFeed("other.xml", "<item><title>Alone</title></item>");
    f.writeProject("<rss><title>Many</title><url>" + many +
                   "</url></rss><rss><title>Other</title>" + "<url>" + other + "</url></rss>");
    start();
  }
};

TEST_F(ChannelPages, FiftyAtATimeInTheListsOrderAndTheNextThroughTheLink) {
  ASSERT_TRUE(f.showNode("Many"));
  ASSERT_TRUE(f.waitFor([&] { return w->newsList()->Count() == 119; }));
  // Newest first, as the list shows them by default.
  ASSERT_TRUE(loaded("zorvik:tempRSS.html"));
  EXPECT_EQ(titlesOn(shownHtml()), titles(120, 71, -1));

  // By title, the page follows the list.
  w->filterBar()->orderEntry(ListOrder::Title)->trigger();
  w->showPage(w->reading()->shownKey(), "Many");
  ASSERT_TRUE(f.waitFor(
      [&] { return test::readFile(newsPagePath()).find(">T001<") != std::string::npos; }));
  ASSERT_TRUE(loaded("zorvik:tempRSS.html"));
  EXPECT_EQ(titlesOn(shownHtml()), titles(1, 50, 1));
  EXPECT_NE(shownHtml().find("... y 70 noticias más: <a href=\"?page=2\">siguientes</a>"),
            std::string::npos);

  // T060 read meanwhile: the next page keeps the order the first was written in.
  w->reading()->markNewsReadByKey(w->newsList()->Item(59)->Key());
  ASSERT_TRUE(clickFirstPageLink());
  ASSERT_TRUE(loaded("zorvik:tempRSS.html?page=2"));
  EXPECT_EQ(titlesOn(shownHtml()), titles(51, 100, 1));
  EXPECT_NE(shownHtml().find("<a href=\"?page=3\">"), std::string::npos);
  EXPECT_NE(shownHtml().find("<div class=\"itemList\">\n<div class=\"itemTitle\"><a "
                             "href=\"http://n/60\">"),
            std::string::npos)
      << "the news read shows read where it was";

  // Its first link leads back to the first page.
  ASSERT_TRUE(clickFirstPageLink());
  ASSERT_TRUE(loaded("zorvik:tempRSS.html?page=1"));
  EXPECT_NE(shownHtml().find(">T001<"), std::string::npos);

  // Another channel shown: its pages follow it.
  ASSERT_TRUE(f.showNode("Other"));
  const std::optional<std::string> other = w->reading()->channelPage(0);
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(other->find(">Alone</A>"), std::string::npos);
  EXPECT_EQ(other->find(">T0"), std::string::npos);
}

// Twelve channels of one news each: ten on the folder's first page, two on
// the next, each page leading to the other.
class FolderPages : public PaneFixture {};

TEST_F(FolderPages, TenChannelsAtATimeAndTheRestThroughTheLink) {
  std::string channels;
  for (int c = 1; c <= 12; ++c) {
    const std::string n = (c < 10 ? "C0" : "C") + std::to_string(c);
    channels += "<rss><title>" + n + "</title><url>" +
                f.writeFeed(n + ".xml", "<item><title>News of " + n + "</title></item>") +
                "</url></rss>";
  }
  f.writeProject("<folder><title>Folder</title><items>" + channels + "</items></folder>");
  start();
  ASSERT_TRUE(f.showNode("Folder"));
  ASSERT_TRUE(loaded("zorvik:tempRSS.html"));
  std::string page = shownHtml();
  EXPECT_NE(page.find("News of C10"), std::string::npos);
  EXPECT_EQ(page.find("News of C11"), std::string::npos) << "an eleventh channel on the first page";
  EXPECT_NE(page.find("... y 2 canales más: <a href=\"?page=2\">siguientes</a>"),
            std::string::npos);

  ASSERT_TRUE(clickFirstPageLink());
  ASSERT_TRUE(loaded("zorvik:tempRSS.html?page=2"));
  page = shownHtml();
  EXPECT_NE(page.find("News of C11"), std::string::npos);
  EXPECT_NE(page.find("News of C12"), std::string::npos);
  EXPECT_EQ(page.find("News of C10"), std::string::npos);
  EXPECT_EQ(page.find("canales más"), std::string::npos) << "no channel is left";

  ASSERT_TRUE(clickFirstPageLink());  // "anteriores"
  ASSERT_TRUE(loaded("zorvik:tempRSS.html?page=1"));
  EXPECT_NE(shownHtml().find("News of C01"), std::string::npos);
}

}  // namespace
}  // namespace zp
