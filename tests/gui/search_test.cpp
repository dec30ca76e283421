// The search in the window: the field over the search index with its scope,
// the results naming their channels, saved searches in the tree (counted,
// kept across a restart, renamed, deleted) and the found words marked on the
// page of a news.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "base/FileHelpers.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SavedSearchNodes.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowSearch.h"
#include "search/SavedSearches.h"

namespace zp {
namespace {

using test::WindowFixture;

std::string item(const std::string& title, const std::string& date, const std::string& text) {
  return "<item><title>" + title + "</title><link>http://n/" + title + "</link><pubDate>" + date +
         "</pubDate><description>" + text + "</description></item>";
}

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string alpha = f.writeFeed(
        "alpha.xml", item("Storm warning", "Mon, 14 Dec 2026 08:00:00 GMT", "Heavy rain") +
                         item("Market", "Tue, 15 Dec 2026 08:00:00 GMT", "Prices rise"));
    const std::string beta = f.writeFeed(
        "beta.xml", item("Beta one", "Wed, 16 Dec 2026 08:00:00 GMT", "After the storm, calm") +
                        item("Beta two", "Thu, 17 Dec 2026 08:00:00 GMT", "Caf\xC3\xA9 news"));
    f.writeProject("<rss><title>Alpha</title><url>" + alpha +
                   "</url></rss><rss><title>Beta</title><url>" + beta + "</url></rss>");
    start();
  }
  void start() {
    w = &f.start();
    ASSERT_TRUE(f.waitFor([this] { return w->search()->ready(); }));
  }
  std::string rows() const {
    std::string out;
    for (int i = 0; i <= w->newsList()->Count(); ++i)
      out += (out.empty() ? "" : ",") + w->newsList()->Item(i)->Caption();
    return out;
  }
  // Types the query and waits until the list shows what is expected (the
  // index follows the channels' first fetch a moment after it).
  bool searchShows(const QString& words, const std::string& expected) {
    w->filterBar()->field()->setText(words);
    return f.waitFor([&] {
      if (!w->filterBar()->pending() && rows() != expected) {
        w->filterBar()->field()->setText("");
        w->filterBar()->field()->setText(words);  // asked again
      }
      return !w->filterBar()->pending() && rows() == expected;
    });
  }
  QStringList savedLines() const {
    QStringList lines;
    for (int i = 0; i < w->tree()->topLevelItemCount(); ++i)
      if (SavedSearchNodes::isSavedSearchKey(ProjectTree::keyOf(w->tree()->topLevelItem(i))))
        lines << w->tree()->topLevelItem(i)->text(0);
    return lines;
  }

  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(Search, ScopeEverythingOrTheShownChannel) {
  ASSERT_TRUE(f.showNode("Alpha"));
  const struct {
    const char* name;
    SearchScope scope;
    const char* words;
    const char* rows;  // newest first
  } cases[] = {
      {"every_channel", SearchScope::everything, "storm", "Beta one,Storm warning"},
      {"shown_channel", SearchScope::shown, "storm", "Storm warning"},
      {"prefix_and_accents", SearchScope::everything, "cafe", "Beta two"},
      {"excluded_word", SearchScope::everything, "storm -calm", "Storm warning"},
      {"title_only", SearchScope::everything, "title:storm", "Storm warning"},
      {"channel", SearchScope::everything, "channel:beta", "Beta two,Beta one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    w->filterBar()->setScope(c.scope);
    EXPECT_TRUE(searchShows(c.words, c.rows)) << rows();
  }
  // The rows name their channel and show the start of their text; an
  // emptied field gives the channel's list back.
  w->filterBar()->setScope(SearchScope::everything);
  ASSERT_TRUE(searchShows("storm", "Beta one,Storm warning"));
  const ListMultipleModel& list = w->newsList()->model();
  EXPECT_EQ(std::string(list.row(0).Source()) + ": " + std::string(list.row(0).Description()),
            "Beta: After the storm, calm");
  EXPECT_EQ(std::string(list.row(1).Source()) + ": " + std::string(list.row(1).Description()),
            "Alpha: Heavy rain");
  // The header says the rows are every channel's, not the channel's; the
  // channel's page is not left beside them.
  EXPECT_NE(w->header()->Caption().indexOf("storm"), -1) << w->header()->Caption().toStdString();
  EXPECT_FALSE(w->header()->Caption().startsWith("Alpha"));
  w->filterBar()->field()->setText("");
  EXPECT_TRUE(f.waitFor([&] { return rows() == "Market,Storm warning"; })) << rows();
  EXPECT_TRUE(w->header()->Caption().startsWith("Alpha")) << w->header()->Caption().toStdString();
}

TEST_F(Search, FoundWordsMarkedOnTheNewsPage) {
  ASSERT_TRUE(f.showNode("Alpha"));
  w->filterBar()->setScope(SearchScope::everything);
  ASSERT_TRUE(searchShows("calm", "Beta one"));
  w->newsList()->setSelectedIndex(0);
  w->reading()->selectNewsIndex(0);
  EXPECT_TRUE(f.waitFor([] {
    return test::readFile(newsPagePath()).find("<mark>calm</mark>") != std::string::npos;
  }));
}

TEST_F(Search, SavedSearchCountedKeptRenamedDeleted) {
  ASSERT_TRUE(f.showNode("Alpha"));
  w->filterBar()->setScope(SearchScope::everything);
  ASSERT_TRUE(searchShows("storm", "Beta one,Storm warning"));
  w->filterBar()->saveButton()->click();
  EXPECT_TRUE(f.waitFor([&] { return savedLines() == QStringList{"storm (2)"}; }))
      << savedLines().join(",").toStdString();
  EXPECT_EQ(readSavedSearches(savedSearchesPath()).searches.size(), 1u);
  // Selected, it lists its news.
  ASSERT_TRUE(f.showNode("storm"));
  EXPECT_TRUE(f.waitFor([&] { return rows() == "Beta one,Storm warning"; })) << rows();
  // Reading one of them counts it no more.
  w->newsList()->setSelectedIndex(0);
  w->reading()->selectNewsIndex(0);
  EXPECT_TRUE(f.waitFor([&] { return savedLines() == QStringList{"storm (1)"}; }))
      << savedLines().join(",").toStdString();

  // A restart finds it again.
  f.window.reset();
  start();
  EXPECT_TRUE(f.waitFor([&] { return savedLines() == QStringList{"storm (1)"}; }))
      << savedLines().join(",").toStdString();

  // Renamed as an item is, from the menu's entry (F2).
  const std::string key = w->savedSearches()->keyOf(0);
  w->tree()->setCurrentItem(w->tree()->nodeByKey(key));
  QApplication::setActiveWindow(w);
  w->tree()->setFocus(Qt::TabFocusReason);
  w->menus()->updateEnabled();
  ASSERT_TRUE(w->menus()->action(Command::Rename)->isEnabled());
  w->menus()->action(Command::Rename)->trigger();
  ASSERT_TRUE(f.waitFor([&] { return w->tree()->renaming(); }));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("Weather");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  EXPECT_TRUE(f.waitFor([&] { return savedLines() == QStringList{"Weather (1)"}; }));
  EXPECT_EQ(readSavedSearches(savedSearchesPath()).searches.at(0).name, "Weather");

  // Right-clicked while a channel is selected, its menu deletes the search,
  // never the channel.
  ASSERT_TRUE(f.showNode("Alpha"));
  w->setMenusPopUp(false);
  QTreeWidgetItem* savedNode = w->tree()->nodeByKey(key);
  const QPoint at = w->tree()->visualItemRect(savedNode).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, w->tree()->viewport()->mapToGlobal(at),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(w->tree()->viewport(), &press);
  EXPECT_EQ(w->tree()->selectedNode(), savedNode);
  w->savedSearchMenu()->actions().at(1)->trigger();  // delete, asked and answered yes
  EXPECT_TRUE(savedLines().isEmpty());
  EXPECT_NE(f.nodeTitled("Alpha"), nullptr);
  EXPECT_TRUE(readSavedSearches(savedSearchesPath()).searches.empty());
}

}  // namespace
}  // namespace zp
