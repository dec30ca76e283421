// Reading in the window: marking read in bulk and unread again, the filter
// field and "only new", the orders and the dates shown, the keyboard, and a
// view that follows edits of the project.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeWidget>
#include <cerrno>

#include "base/FileHelpers.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/tray/clsSysTray.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/PropertyDialog.h"
#include "mainwindow/ReadingPane.h"
#include "project/clsItem.h"
#include "support/FaultyFileSystem.h"

namespace zp {
namespace {

using test::projectTop;
using test::projectTopCount;
using test::WindowFixture;

std::string item(const std::string& title, const std::string& date, const std::string& more = "") {
  return "<item><title>" + title + "</title><link>http://n/" + title + "</link><pubDate>" + date +
         "</pubDate>" + more + "</item>";
}

class Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string alpha = f.writeFeed(
        "alpha.xml",
        item("Storm", "Mon, 14 Dec 2026 08:00:00 GMT",
             "<description>&lt;p&gt;Heavy &lt;b&gt;rain&lt;/b&gt; "
             "expected&lt;/p&gt;</description>") +
            item("Market", "2026-12-16T10:00:00Z", "<description>Prices rise</description>") +
            item("Elections", "Tue, 15 Dec 2026 12:00:00 +0100",
                 "<description>Results tonight</description>"));
    const std::string beta = f.writeFeed(
        "beta.xml", item("Beta one", "Tue, 15 Dec 2026 08:00:00 GMT") + item("Beta two", "later"));
    f.writeProject("<folder><title>News</title><items><rss><title>Alpha</title><url>" + alpha +
                   "</url></rss><rss><title>Beta</title><url>" + beta +
                   "</url></rss></items></folder>");
    w = &f.start();
    list = w->newsList();
  }
  void TearDown() override {
    EXPECT_TRUE(f.waitFor([this] { return !w->markingInBulk() && !w->filterBar()->pending(); }));
  }
  QTreeWidgetItem* node(const QString& title) { return f.nodeTitled(title); }
  // Selects the node as the user would and waits until it is shown.
  void show(const QString& title) { ASSERT_TRUE(f.showNode(title)) << title.toStdString(); }
  std::string rows() const {
    std::string out;
    for (int i = 0; i <= list->Count(); ++i)
      out += (out.empty() ? "" : ",") + list->Item(i)->Caption();
    return out;
  }
  std::string icons() const {
    std::string out;
    for (int i = 0; i <= list->Count(); ++i) out += std::to_string(list->Item(i)->IconMain());
    return out;
  }
  // The read states in the channel's cache file, in feed order.
  std::string stored(const QString& title) {
    clsItem* channel = w->project()->objColItems.Search(ProjectTree::keyOf(node(title)));
    clsItem again;
    again.intType = kChannel;
    again.strURL = channel->strURL;
    if (!fileExists(again.localPath()) || !again.Load(false)) return "none";
    std::string out;
    for (const clsRSSItem& it : again.objRSS.objColChannels.Item(1)->objColItems)
      out += std::to_string(it.intStatus);
    return out;
  }
  void key(QWidget* to, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(to, &event);
  }
  void filter(const QString& words) {
    w->filterBar()->field()->setText(words);
    // Emptied after the index's results, the field has the item's list read again.
    ASSERT_TRUE(f.waitFor(
        [this] { return !w->filterBar()->pending() && !w->reading()->readingShownChannel(); }));
  }
  std::string shownUrl() const { return w->readingPane()->requestedUrl().toString().toStdString(); }
  // The title of the news whose own page the pane shows, or the address it
  // shows instead.
  std::string shownNews() const {
    if (shownUrl() != "zorvik:tempRSS.html") return shownUrl();
    const std::string page = test::readFile(newsPagePath());
    const std::size_t heading = page.find("<H1 class='newsTitle'>");
    if (heading == std::string::npos) return "no news page";
    const std::size_t start = page.find("'>", heading + 22);
    return page.substr(start + 2, page.find("</A></H1>", start) - start - 2);
  }

  WindowFixture f;
  frmMain* w = nullptr;
  ListMultiple* list = nullptr;
};

TEST_F(Reading, MarkAllReadForAFolderOrTheShownChannelAndUnreadAgain) {
  show("Alpha");  // each shown once: their cache files exist
  show("Beta");
  w->channelNodes()->recount();
  EXPECT_TRUE(f.waitFor([this] {
    return f.treeLines() == QStringList{"News (5)|4", "  Alpha (3)|5", "  Beta (2)|5"};
  })) << f.treeLines().join(",").toStdString();
  // The tree's menu on the folder.
  show("News");
  w->setFocusState(0);
  w->projectMenuEntry("mnuMarkAllRead")->trigger();
  EXPECT_EQ(f.treeLines().mid(1), (QStringList{"  Alpha|3", "  Beta|3"}));       // at once
  EXPECT_TRUE(f.waitFor([this] { return f.treeLines().first() == "News|4"; }));  // then the folder
  ASSERT_TRUE(f.waitFor([this] { return !w->markingInBulk(); }));
  EXPECT_EQ(stored("Alpha"), "111");
  EXPECT_EQ(stored("Beta"), "11");
  show("Alpha");
  EXPECT_EQ(icons(), "222");
  // One news new again, from the list.
  w->markNewsUnread(list->Item(1)->Key());
  EXPECT_EQ(icons(), "212");
  EXPECT_EQ(stored("Alpha"), "110");  // the second row shown is the third in the feed
  EXPECT_EQ(node("Alpha")->text(0), "Alpha (1)");
  // Ctrl+Shift+A while the list has the focus: the channel shown.
  EXPECT_EQ(w->projectMenuEntry("mnuMarkAllRead")->shortcut(), QKeySequence("Ctrl+Shift+A"));
  w->setFocusState(1);
  w->projectMenuEntry("mnuMarkAllRead")->trigger();
  EXPECT_EQ(icons(), "222");
  ASSERT_TRUE(f.waitFor([this] { return !w->markingInBulk(); }));
  EXPECT_EQ(stored("Alpha"), "111");
  EXPECT_EQ(node("Alpha")->text(0), "Alpha");
}

// A full disk under one channel's cache file: what could not be stored is
// said in the status line, and the list and the tree show what is stored.
TEST_F(Reading, MarksThatCannotBeStoredAreToldAndUndone) {
  show("Alpha");
  show("Beta");
  const std::string alpha =
      w->project()->objColItems.Search(ProjectTree::keyOf(node("Alpha")))->localPath();
  const QString diskFull = QString::fromStdString(alpha) + ": el disco está lleno";
  {
    test::FaultyFileSystem fs;
    fs.fail(test::FileStep::append, alpha, ENOSPC);
    // The folder: Beta is stored, Alpha is not.
    show("News");
    w->setFocusState(0);
    w->projectMenuEntry("mnuMarkAllRead")->trigger();
    ASSERT_TRUE(f.waitFor([this] { return !w->markingInBulk() && f.idle(); }));
    EXPECT_TRUE(f.waitFor([this] {
      return f.treeLines() == QStringList{"News (3)|4", "  Alpha (3)|5", "  Beta|3"};
    })) << f.treeLines().join(",").toStdString();
    EXPECT_TRUE(w->statusLabel()->text().contains(diskFull))
        << w->statusLabel()->text().toStdString();
    EXPECT_EQ(stored("Alpha"), "000");
    EXPECT_EQ(stored("Beta"), "11");
    // The channel shown: its rows show read at once, and new again when the
    // file could not take it.
    show("Alpha");
    w->statusLabel()->clear();
    w->setFocusState(1);
    w->projectMenuEntry("mnuMarkAllRead")->trigger();
    EXPECT_EQ(icons(), "222");
    ASSERT_TRUE(f.waitFor([this] { return !w->markingInBulk() && f.idle(); }));
    EXPECT_EQ(icons(), "111");
    EXPECT_EQ(node("Alpha")->text(0), "Alpha (3)");
    EXPECT_TRUE(w->statusLabel()->text().contains(diskFull))
        << w->statusLabel()->text().toStdString();
    EXPECT_EQ(stored("Alpha"), "000");
    ASSERT_GE(fs.failures(), 2);
  }
  // Stored now; then unread again, with the disk full once more.
  w->projectMenuEntry("mnuMarkAllRead")->trigger();
  ASSERT_TRUE(f.waitFor([this] { return !w->markingInBulk() && f.idle(); }));
  EXPECT_EQ(stored("Alpha"), "111");
  test::FaultyFileSystem fs;
  fs.fail(test::FileStep::append, alpha, ENOSPC);
  w->statusLabel()->clear();
  w->markNewsUnread(list->Item(1)->Key());
  EXPECT_EQ(icons(), "222");
  EXPECT_EQ(node("Alpha")->text(0), "Alpha");
  EXPECT_TRUE(w->statusLabel()->text().contains(diskFull))
      << w->statusLabel()->text().toStdString();
  EXPECT_EQ(stored("Alpha"), "111");
  ASSERT_TRUE(f.waitFor([this] { return f.idle(); }));  // no worker outlives the fault
}

TEST_F(Reading, FilterNarrowsAsYouTypeAndOnlyNew) {
  show("Alpha");
  EXPECT_EQ(rows(), "Market,Elections,Storm");
  const struct {
    const char* words;
    const char* rows;
  } cases[] = {
      {"rain", "Storm"},                   // in the description's text, not its markup
      {"HEAVY rain", "Storm"},             // every word, any case
      {"pri", "Market"},       {"b", ""},  // the only "b" is markup
      {"tonight storm", ""},   {"", "Market,Elections,Storm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    filter(c.words);
    EXPECT_EQ(rows(), c.rows);
  }
  w->reading()->selectNewsIndex(0);  // Market read
  w->filterBar()->onlyNewButton()->click();
  EXPECT_EQ(rows(), "Elections,Storm");
  EXPECT_TRUE(w->projectMenuEntry("mnuOnlyNew")->isChecked());
  w->projectMenuEntry("mnuOnlyNew")->trigger();
  EXPECT_EQ(rows(), "Market,Elections,Storm");
  EXPECT_FALSE(w->filterBar()->onlyNewButton()->isChecked());
  // Another item starts without search words.
  filter("storm");
  EXPECT_EQ(rows(), "Storm");
  show("Beta");
  EXPECT_EQ(w->filterBar()->field()->text(), "");
  EXPECT_EQ(rows(), "Beta two,Beta one");
}

// A locale and time zone for one case; the process's own come back after it,
// whatever way it ends, for the cases that follow in the same process.
class ScopedLocaleAndZone {
 public:
  ScopedLocaleAndZone(const QLocale& locale, const char* zone)
      : locale_(QLocale()), hadZone_(qEnvironmentVariableIsSet("TZ")), zone_(qgetenv("TZ")) {
    QLocale::setDefault(locale);
    qputenv("TZ", zone);
  }
  ~ScopedLocaleAndZone() {
    QLocale::setDefault(locale_);
    if (hadZone_)
      qputenv("TZ", zone_);
    else
      qunsetenv("TZ");
  }
  ScopedLocaleAndZone(const ScopedLocaleAndZone&) = delete;
  ScopedLocaleAndZone& operator=(const ScopedLocaleAndZone&) = delete;

 private:
  QLocale locale_;
  bool hadZone_;
  QByteArray zone_;
};

TEST_F(Reading, OrdersAndDatesAsTheUserReadsThem) {
  ScopedLocaleAndZone german(QLocale(QLocale::German, QLocale::Germany), "Europe/Berlin");
  show("Alpha");
  EXPECT_EQ(rows(), "Market,Elections,Storm");  // newest first
  EXPECT_EQ(list->shownSubCaption(0), "16.12.26 11:00");
  EXPECT_EQ(list->shownSubCaption(1), "15.12.26 12:00");
  EXPECT_NE(test::readFile(newsPagePath()).find("&nbsp;16.12.26 11:00<BR>"), std::string::npos)
      << "the news page too";
  const char* cycle[] = {"Storm,Elections,Market", "Elections,Market,Storm",
                         "Storm,Market,Elections", "Market,Elections,Storm"};
  for (const char* expected : cycle) {
    w->filterBar()->orderButton()->click();
    EXPECT_EQ(rows(), expected);
  }
  w->filterBar()->orderEntry(ListOrder::Title)->trigger();
  EXPECT_EQ(rows(), "Elections,Market,Storm");
  EXPECT_EQ(w->filterBar()->orderButton()->text(), "Por título");
  // The order stays from one item to the next; a date that cannot be read
  // sorts by when the news was first seen (this test's fetch, after Beta
  // one's date) and shows nowhere but on the page, as written.
  w->filterBar()->orderEntry(ListOrder::NewestFirst)->trigger();
  show("Beta");
  EXPECT_EQ(rows(), "Beta two,Beta one");
  EXPECT_EQ(list->shownSubCaption(0), "");
  EXPECT_NE(test::readFile(newsPagePath()).find("&nbsp;later<BR>"), std::string::npos);
}

// Each channel comes back ordered and filtered as the user left it, also
// after the window starts again (by its address: keys are new at each start).
TEST_F(Reading, EachChannelKeepsItsOrderAndOnlyNew) {
  show("Alpha");
  w->reading()->selectNewsIndex(0);  // Market read
  w->filterBar()->orderEntry(ListOrder::OldestFirst)->trigger();
  w->filterBar()->onlyNewButton()->click();
  EXPECT_EQ(rows(), "Storm,Elections");
  show("Beta");  // never changed: newest first, every news
  EXPECT_EQ(rows(), "Beta two,Beta one");
  EXPECT_FALSE(w->filterBar()->onlyNew());
  w->filterBar()->orderEntry(ListOrder::Title)->trigger();
  show("News");  // a folder keeps what is set
  EXPECT_TRUE(w->filterBar()->orderEntry(ListOrder::Title)->isChecked());
  show("Alpha");
  EXPECT_EQ(rows(), "Storm,Elections");
  EXPECT_TRUE(w->filterBar()->onlyNewButton()->isChecked());
  EXPECT_TRUE(w->projectMenuEntry("mnuOnlyNew")->isChecked());

  w->closeApplication();
  f.window.reset();
  w = &f.start();
  list = w->newsList();
  show("Beta");
  EXPECT_EQ(rows(), "Beta one,Beta two");  // by title
  EXPECT_FALSE(w->filterBar()->onlyNew());
  show("Alpha");
  EXPECT_EQ(rows(), "Storm,Elections");
  EXPECT_TRUE(w->filterBar()->orderEntry(ListOrder::OldestFirst)->isChecked());
}

TEST_F(Reading, KeysMoveThroughTheListAndOnToTheNextNewNews) {
  show("Alpha");
  key(list, Qt::Key_Down);
  EXPECT_EQ(list->SelectedIndex(), 0);
  EXPECT_EQ(shownNews(), "Market");
  // The list's menu offers to make the news the keys reached new again.
  w->setFocusState(0);
  EXPECT_FALSE(w->projectMenuEntry("mnuMarkUnread")->isVisible());
  EXPECT_FALSE(w->projectMenuEntry("mnuOrder")->isVisible());
  w->setFocusState(1);
  ASSERT_TRUE(w->projectMenuEntry("mnuMarkUnread")->isVisible());
  EXPECT_TRUE(w->projectMenuEntry("mnuOrder")->isVisible());
  EXPECT_EQ(icons(), "211");
  w->projectMenuEntry("mnuMarkUnread")->trigger();
  EXPECT_EQ(icons(), "111");
  key(list, Qt::Key_End);
  EXPECT_EQ(shownNews(), "Storm");
  // The row shown lies inside the list.
  const auto& model = list->model();
  const double top = model.rowTop(2);
  EXPECT_GE(top, 0);
  EXPECT_LE(top + model.rowHeight(), model.innerHeight());
  key(list, Qt::Key_Home);
  EXPECT_EQ(shownNews(), "Market");
  key(list, Qt::Key_Up);  // stays at the top
  EXPECT_EQ(list->SelectedIndex(), 0);
  key(list, Qt::Key_PageDown);
  EXPECT_GT(list->SelectedIndex(), 0);
  // Space: the next new news, here Elections; then none left in Alpha, so Beta's.
  key(list, Qt::Key_Home);
  key(list, Qt::Key_Space);
  EXPECT_EQ(shownNews(), "Elections");
  key(list, Qt::Key_Space);
  EXPECT_EQ(w->header()->Caption().left(4), "Beta");
  EXPECT_EQ(w->tree()->currentItem(), node("Beta"));
  EXPECT_EQ(shownNews(), "Beta two");  // first seen at this test's fetch: the newest
  // Enter loads the article of the selected row; Delete asks to delete it.
  key(list, Qt::Key_Return);
  EXPECT_EQ(shownUrl(), "http://n/Beta two");
  f.answerYes = false;
  key(list, Qt::Key_Delete);
  EXPECT_EQ(f.messages.back(),
            test::catalogueText(73, "¿Realmente desea eliminar la noticia «%1»?", "Beta two"));
  // The navigation buttons bring the row they select into view.
  show("Alpha");
  w->onToolbarButton(8);
  EXPECT_LE(model.rowTop(2) + model.rowHeight(), model.innerHeight());
  w->onToolbarButton(5);
  EXPECT_EQ(model.rowTop(0), 0);
}

// A news shows as its feed gives it, offline too, and is read from then on,
// found by its key; the article is one step further.
TEST_F(Reading, SelectingANewsShowsItsOwnPageAndMarksItRead) {
  show("Alpha");
  EXPECT_EQ(stored("Alpha"), "000");
  // The folder sums its channels; the window's title holds the total.
  ASSERT_TRUE(f.waitFor([&] { return node("News")->text(0) == "News (5)"; }));
  EXPECT_EQ(w->windowTitle(), "Zorvik Pelrin (5)");
  key(list, Qt::Key_End);  // Storm, newest first: Market, Elections, Storm
  EXPECT_EQ(shownNews(), "Storm");
  const std::string page = test::readFile(newsPagePath());
  EXPECT_NE(page.find("<p>Heavy <b>rain</b> expected</p>"), std::string::npos) << page;
  EXPECT_NE(page.find("id='zp-open-article'"), std::string::npos);
  EXPECT_EQ(icons(), "112");
  EXPECT_EQ(stored("Alpha"), "100");  // Storm is the feed's first
  EXPECT_TRUE(f.waitFor([&] { return node("News")->text(0) == "News (4)"; }));
  EXPECT_EQ(w->windowTitle(), "Zorvik Pelrin (4)");
  EXPECT_EQ(w->sysTray()->ToolTip(), "Zorvik Pelrin (4)");
  // S stars it and takes the star away again: kept in its cache file, shown
  // on its page.
  clsItem* channel = w->project()->objColItems.Search(ProjectTree::keyOf(node("Alpha")));
  for (const bool starred : {true, false}) {
    key(list, Qt::Key_S);
    EXPECT_EQ(test::readFile(newsPagePath()).find("class='starred'") != std::string::npos, starred);
    EXPECT_EQ(test::readFile(channel->localPath()).find("<zp:starred>1</zp:starred>") !=
                  std::string::npos,
              starred);
    EXPECT_EQ(shownNews(), "Storm");
    EXPECT_EQ(list->model().Starred(list->Item(2)->Key()), starred);  // its row's star
  }
  key(list, Qt::Key_S);  // starred again, then listed afresh from its file
  show("Beta");
  show("Alpha");
  EXPECT_TRUE(list->model().Starred(list->Item(2)->Key()));
  key(list, Qt::Key_End);
  w->setFocusState(1);
  ASSERT_TRUE(w->projectMenuEntry("mnuStar")->isVisible());
  ASSERT_TRUE(w->projectMenuEntry("mnuOpenArticle")->isVisible());
  w->projectMenuEntry("mnuOpenArticle")->trigger();
  EXPECT_EQ(shownUrl(), "http://n/Storm");
}

// A folder lists its channels' news, the smart folders every channel's; marks
// and stars in them reach the channels' files, and every count follows.
TEST_F(Reading, FoldersAndSmartFoldersListNewsAcrossChannels) {
  show("Alpha");  // each fetched at start; Beta two first seen then, so newest
  ASSERT_TRUE(f.waitFor([&] {
    return f.smartLines() == QStringList{"Todas sin leer (5)", "Destacadas", "Hoy (5)"};
  })) << f.smartLines().join(",").toStdString();  // every news first seen today
  show("News");
  ASSERT_TRUE(f.waitFor([&] { return list->Count() == 4; }));
  EXPECT_EQ(rows(), "Beta two,Market,Elections,Beta one,Storm");
  EXPECT_TRUE(list->shownSubCaption(0).startsWith("Beta"))
      << list->shownSubCaption(0).toStdString();
  EXPECT_TRUE(list->shownSubCaption(1).startsWith("Alpha \u00B7 "));
  filter("beta");
  EXPECT_EQ(rows(), "Beta two,Beta one");
  filter("");
  // Keys move across channels; each news shown is read in its channel's file.
  key(list, Qt::Key_Down);
  EXPECT_EQ(shownNews(), "Beta two");
  key(list, Qt::Key_Down);
  EXPECT_EQ(shownNews(), "Market");
  EXPECT_EQ(stored("Alpha"), "010");
  EXPECT_EQ(stored("Beta"), "01");
  EXPECT_TRUE(f.waitFor([&] {
    return f.treeLines() == QStringList{"News (3)|4", "  Alpha (2)|5", "  Beta (1)|5"};
  })) << f.treeLines().join(",").toStdString();
  key(list, Qt::Key_End);
  EXPECT_EQ(shownNews(), "Storm");
  key(list, Qt::Key_S);
  EXPECT_TRUE(list->model().Starred(list->Item(4)->Key()));
  EXPECT_TRUE(f.waitFor([&] { return f.smartLines().at(1) == "Destacadas (1)"; }))
      << f.smartLines().join(",").toStdString();
  // "Starred" lists it, and its page opens from there.
  show("Destacadas");
  ASSERT_TRUE(f.waitFor([&] { return list->Count() == 0; }));
  EXPECT_EQ(rows(), "Storm");
  key(list, Qt::Key_Down);
  EXPECT_EQ(shownNews(), "Storm");
  // "All unread": mark all read empties every count at once.
  show("Todas sin leer");
  ASSERT_TRUE(f.waitFor([&] { return list->Count() == 1; })) << rows();
  EXPECT_EQ(rows(), "Elections,Beta one");
  w->setFocusState(1);
  w->projectMenuEntry("mnuMarkAllRead")->trigger();
  EXPECT_EQ(icons(), "22");
  EXPECT_TRUE(f.waitFor([&] { return w->windowTitle() == "Zorvik Pelrin"; }));
  ASSERT_TRUE(f.waitFor([this] { return !w->markingInBulk(); }));
  EXPECT_EQ(stored("Alpha"), "111");
  EXPECT_EQ(stored("Beta"), "11");
  EXPECT_TRUE(f.waitFor([&] {
    return f.smartLines() == QStringList{"Todas sin leer", "Destacadas (1)", "Hoy"};
  })) << f.smartLines().join(",").toStdString();
}

// A smart folder hidden from the tree's menu stays hidden at the next start.
TEST_F(Reading, SmartFoldersCanBeHidden) {
  auto todayEntry = [this]() -> QAction* {
    w->setFocusState(0);
    emit w->projectMenu()->aboutToShow();
    for (QAction* entry : w->projectMenu()->actions())
      if (entry->menu() && entry->text() == "Carpetas inteligentes")
        return entry->menu()->actions().at(2);
    return nullptr;
  };
  QAction* today = todayEntry();
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->text(), "Hoy");
  EXPECT_TRUE(today->isChecked());
  today->trigger();
  EXPECT_EQ(f.smartLines().size(), 2);
  EXPECT_EQ(node("Hoy"), nullptr);
  EXPECT_NE(test::readFile(settingsPath()).find("\"showToday\": false"), std::string::npos);
  f.window.reset();
  w = &f.start();
  EXPECT_EQ(f.smartLines().size(), 2);
  today = todayEntry();
  ASSERT_NE(today, nullptr);
  EXPECT_FALSE(today->isChecked());
}

TEST_F(Reading, TabGoesFromTreeToListToPane) {
  QApplication::setActiveWindow(w);
  w->tree()->setFocus();
  ASSERT_TRUE(f.waitFor([this] { return QApplication::focusWidget() == w->tree(); }));
  key(w->tree(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), list);
  key(list, Qt::Key_Tab);
  QWidget* focused = QApplication::focusWidget();
  EXPECT_TRUE(focused == w->readingPane() || w->readingPane()->isAncestorOf(focused));
}

TEST_F(Reading, TheViewFollowsEditsOfTheProject) {
  QString name;
  w->setDialogRunner([&name](PropertyDialog& dialog) {
    dialog.show();
    dialog.findChild<QLineEdit*>("txtName")->setText(name);
    dialog.acceptData();
  });
  // The folder shown lists its channels' news; a channel added to it adds its
  // news (none yet here), a folder added to it none.
  show("News");
  ASSERT_TRUE(f.waitFor([this] { return list->Count() == 4; }));
  name = "Added";
  w->newFolder();
  EXPECT_TRUE(node("Added") && node("Added")->parent() == node("News"));
  ASSERT_TRUE(f.waitFor([this] { return list->Count() == 4; }));
  // Renaming the channel shown: header and list follow, the row stays selected.
  show("Alpha");
  list->setSelectedIndex(1);
  name = "Renamed";
  w->modifyItem();
  EXPECT_EQ(w->header()->Caption(), "Renamed (3)");
  EXPECT_EQ(rows(), "Market,Elections,Storm");
  EXPECT_EQ(list->SelectedIndex(), 1);
  EXPECT_NE(test::readFile(newsPagePath()).find("<title>Renamed</title>"), std::string::npos);
  show("Beta");
  const std::string betaCache =
      w->project()->objColItems.Search(ProjectTree::keyOf(node("Beta")))->localPath();
  ASSERT_TRUE(fileExists(betaCache));
  // Deleting the channel shown empties the view and deletes its cache file.
  w->deleteItem();
  EXPECT_EQ(w->header()->Caption(), "Seleccione el canal en la lista de la izquierda");
  EXPECT_EQ(list->Count(), -1);
  EXPECT_EQ(w->readingPane()->requestedUrl().toString(), "about:blank");
  EXPECT_FALSE(fileExists(betaCache));
}

// The setting brings back loading the article on selection; a settings file
// that cannot be read gives the usual settings and says so, without waiting.
TEST(ReadingSettings, TheArticleOnSelectionIsASetting) {
  for (const char* settings : {R"({"openArticleOnSelect": true})", "{broken"}) {
    WindowFixture f;
    const std::string feed =
        f.writeFeed("alpha.xml", "<item><title>Storm</title><link>http://n/Storm</link></item>");
    f.writeProject("<rss><title>Alpha</title><url>" + feed + "</url></rss>");
    test::writeFile(f.dir / "Data/settings.json", settings);
    frmMain& w = f.start();
    w.tree()->setCurrentItem(projectTop(w.tree(), 0));
    ASSERT_TRUE(f.waitFor([&] { return w.newsList()->Count() == 0; }));
    w.reading()->selectNewsIndex(0);
    const std::string shown = w.readingPane()->requestedUrl().toString().toStdString();
    const auto notices = w.findChildren<QMessageBox*>();
    if (settings[1] == '"') {
      EXPECT_EQ(shown, "http://n/Storm");
      EXPECT_TRUE(notices.isEmpty());
    } else {
      EXPECT_EQ(shown, "zorvik:tempRSS.html");
      ASSERT_EQ(notices.size(), 1);
      EXPECT_TRUE(notices.first()->text().contains("settings.json"))
          << notices.first()->text().toStdString();
    }
  }
}

}  // namespace
}  // namespace zp
