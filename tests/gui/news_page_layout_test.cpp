// The page of one news as the web engine lays it out: however narrow the
// pane, the page itself never scrolls sideways; pictures fit its width in
// their own shape, tables fit it, and code keeps its lines with a scroll bar
// of its own. The article is tests/data/long-article, a long blog post.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineView>
#include <cmath>
#include <sstream>

#include "feed/FeedReader.h"
#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "feed/clsRSS.h"
#include "gui/support/WindowFixture.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using test::WindowFixture;

// The article's page, its addresses on server.
std::string articlePage(const test::FeedServer& server) {
  // The feed's items point at a fixed local address; each occurrence is replaced by the test
  // server's own. The search resumes after the inserted text, so an address that contains the old
  // one is not replaced twice.
  std::string feed = test::readFile(test::dataFile("long-article/feed.xml"));
  const std::string written = "http://localhost:8739", served = server.url("");
  for (std::size_t at = feed.find(written); at != std::string::npos;
       at = feed.find(written, at + served.size()))
    feed.replace(at, written.size(), served);
  clsRSS rss;
  // The feed must parse; channel 1 and its item 1 are then written out as a page, with only the
  // open-article label set.
  EXPECT_TRUE(readFeed(feed, rss, {.fetched = true, .address = {}}).isOk());
  const clsRSSChannel& channel = *rss.objColChannels.Item(1);
  NewsPageLabels labels;
  labels.openArticle = "Open the article";
  std::ostringstream page;
  writeNewsItemPage(page, channel, *channel.objColItems.Item(1), labels);
  return std::move(page).str();
}

// What a script in the page answers, read as JSON.
QJsonObject ask(QWebEngineView& view, const QString& script) {
  QVariant answer;
  bool answered = false;
  // runJavaScript answers asynchronously, so the callback stores the value and the wait below
  // spins the event loop until it has run.
  view.page()->runJavaScript(script, [&](const QVariant& value) {
    answer = value;
    answered = true;
  });
  EXPECT_TRUE(WindowFixture::waitFor([&] { return answered; }));
  // Each script answers with JSON.stringify, so the string is parsed back; an answer that is not a
  // JSON object gives an empty object.
  return QJsonDocument::fromJson(answer.toString().toUtf8()).object();
}

TEST(NewsPageLayout, TheArticleFitsThePaneAtAnyWidth) {
  test::FeedServer server;
  // Both pictures come from the test server, so the page can load them by the addresses
  // articlePage put in.
  for (const char* picture : {"wide-2000.png", "small-400.png"})
    server.serve(std::string("/") + picture,
                 test::readFile(test::dataFile(std::string("long-article/") + picture)),
                 "image/png");
  const QString page = QString::fromStdString(articlePage(server));
  QWebEngineView view;
  view.show();
  // One narrow and one wide pane, each with a fresh load.
  for (int width : {360, 1000}) {
    SCOPED_TRACE(width);
    view.resize(width, 800);
    bool loaded = false;
    // Connected before setHtml so loadFinished cannot be missed, and disconnected afterwards
    // because the lambda refers to this round's loaded flag.
    const auto connection =
        QObject::connect(&view, &QWebEngineView::loadFinished, [&] { loaded = true; });
    // The base address on the server lets the page's relative addresses resolve there.
    view.setHtml(page, QUrl(QString::fromStdString(server.url("/2024/03/article.html"))));
    ASSERT_TRUE(WindowFixture::waitFor([&] { return loaded; }));
    QObject::disconnect(connection);
    // Every picture has loaded or failed.
    ASSERT_TRUE(WindowFixture::waitFor([&] {
      return ask(view, "JSON.stringify({done: Array.from(document.images).every(i => i.complete)})")
          .value("done")
          .toBool();
    }));
    // Only pictures with a natural width, that is loaded ones, are measured. Each pre reports its
    // full content width (lines) and its visible width (shown).
    const QJsonObject layout = ask(view, R"(JSON.stringify({
        pageWidth: document.documentElement.clientWidth,
        scrollWidth: document.documentElement.scrollWidth,
        pictures: Array.from(document.images).filter(i => i.naturalWidth > 0).map(i => {
          const r = i.getBoundingClientRect();
          return {right: r.right, width: r.width, height: r.height,
                  ratio: i.naturalHeight / i.naturalWidth};
        }),
        tables: Array.from(document.querySelectorAll('table')).map(t =>
          t.getBoundingClientRect().right),
        code: Array.from(document.querySelectorAll('pre')).map(p =>
          ({right: p.getBoundingClientRect().right, lines: p.scrollWidth, shown: p.clientWidth}))
      }))");
    const double pageWidth = layout.value("pageWidth").toDouble();
    ASSERT_GT(pageWidth, 0);
    // scrollWidth equal to clientWidth means nothing sticks out sideways at this width.
    EXPECT_EQ(layout.value("scrollWidth").toDouble(), pageWidth) << "the page scrolls sideways";
    const QJsonArray pictures = layout.value("pictures").toArray();
    EXPECT_EQ(pictures.size(), 2) << "both served pictures show";
    for (const QJsonValue& value : pictures) {
      const QJsonObject picture = value.toObject();
      EXPECT_LE(picture.value("right").toDouble(), pageWidth);
      // Height must equal width times the natural height-to-width ratio, within 1.5 pixels for
      // rounding: a 2000-wide picture shown 320 wide keeps its proportions.
      EXPECT_NEAR(picture.value("height").toDouble(),
                  picture.value("width").toDouble() * picture.value("ratio").toDouble(), 1.5)
          << "a picture keeps its shape";
    }
    for (const QJsonValue& right : layout.value("tables").toArray())
      EXPECT_LE(right.toDouble(), pageWidth);
    const QJsonArray code = layout.value("code").toArray();
    // The article has exactly one code block.
    ASSERT_EQ(code.size(), 1);
    EXPECT_LE(code[0].toObject().value("right").toDouble(), pageWidth);
    // Content wider than the visible box means the long line stayed whole and overflows inside the
    // block, while the block's own edge stays within the page.
    EXPECT_GT(code[0].toObject().value("lines").toDouble(),
              code[0].toObject().value("shown").toDouble())
        << "the code's long line scrolls inside it, unbroken";
  }
}

}  // namespace
}  // namespace zp
