// The main window: start-up, the tree, the news list and reading pane, the
// navigation buttons, deleting news.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "base/FileHelpers.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/ReadingPane.h"
#include "project/clsItem.h"

namespace zp {
namespace {

using test::projectTop;
using test::projectTopCount;
using test::WindowFixture;

// Three news with distinct titles and links, the item list of every feed written in these tests.
const std::string kThreeNews =
    "<item><title>One</title><link>http://n/1</link></item>"
    "<item><title>Two</title><link>http://n/2</link></item>"
    "<item><title>Three</title><link>http://n/3</link></item>";

// Without a project or language file the window reports one load error, starts with an empty tree
// and built-in Spanish texts, and refreshes every 45000 ms.
TEST(MainWindow, FirstStartWithoutProjectOrLanguageFile) {
  WindowFixture f;
  frmMain& w = f.start();
  EXPECT_EQ(f.messages, QStringList{"Error al cargar el archivo de definición"});
  EXPECT_EQ(projectTopCount(w.tree()), 0);
  EXPECT_EQ(w.statusLabel()->text(), "  Preparado ...");
  EXPECT_TRUE(w.refreshTimer()->isActive());
  EXPECT_EQ(w.refreshTimer()->interval(), 45000);
  EXPECT_EQ(w.header()->Caption(), "Seleccione el canal en la lista de la izquierda");
  EXPECT_EQ(w.toolbarButton(2)->toolTip(), "Modificar");
  EXPECT_EQ(w.windowTitle(), "Zorvik Pelrin");
}

TEST(MainWindow, StartUpWithShippedLanguageFileAndNestedFolders) {
  WindowFixture f;
  f.useShippedLanguageFile();
  std::string feed = f.writeFeed("a.xml", kThreeNews);
  f.writeProject(
      "<folder><title>Outer</title><items>"
      "<folder><title>Inner</title><items>"
      "<rss><title>Deep</title><url>" +
      feed +
      "</url></rss></items></folder>"
      "<webPage><title>Page</title><url>http://p/</url></webPage></items></folder>"
      "<rss><title>Top</title><url>" +
      feed + "</url></rss>");
  frmMain& w = f.start();
  EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join("|").toStdString();
  EXPECT_EQ(w.statusLabel()->text(), "  Ready ...");
  // Never fetched, both channels were fetched at start-up: their news are new.
  // Folders sum their channels.
  const QStringList counted{"Outer (3)|4", "  Inner (3)|4", "    Deep (3)|5", "  Page|6",
                            "Top (3)|5"};
  EXPECT_TRUE(f.waitFor([&] { return f.treeLines() == counted; }))
      << f.treeLines().join(",").toStdString();
  // The first item is shown at start-up: the news below it listed (Deep's
  // three), its page written.
  EXPECT_TRUE(f.waitFor([&] { return w.newsList()->Count() == 2; }));
  EXPECT_EQ(w.header()->Caption(), "Outer (3)");
  EXPECT_TRUE(fileExists(newsPagePath()));
  // Recounting gives the same lines, so the counts made at start-up were already complete.
  w.channelNodes()->recount();
  EXPECT_EQ(f.treeLines(), counted);
  QTreeWidgetItem* deep = w.tree()->nodeByKey(
      w.project()->objColItems.Item(1)->objColItems.Item(1)->objColItems.Item(1)->strKey);
  // Deep has new news and is drawn bold in pure blue.
  EXPECT_TRUE(deep->font(0).bold());
  EXPECT_EQ(deep->foreground(0).color(), QColor(0, 0, 255));
}

TEST(MainWindow, TreeEventsShowSelectAndOfferCommands) {
  WindowFixture f;
  std::string feed = f.writeFeed("a.xml", kThreeNews);
  f.writeProject(
      "<folder><title>F</title><items/></folder>"
      "<rss><title>C</title><url>" +
      feed + "</url></rss>");
  frmMain& w = f.start();
  QTreeWidget* tree = w.tree();
  QWidget* viewport = tree->viewport();
  // Mouse events go to the viewport, where the tree takes its clicks, and keys go to the tree
  // itself.
  const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  };
  const auto key = [&](int code) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(tree, &event);
  };
  QTreeWidgetItem* channel = projectTop(tree, 1);
  QPoint onChannel = tree->visualItemRect(channel).center();
  // Moving the selection shows the item, once the move has been handled.
  tree->setCurrentItem(channel);
  EXPECT_EQ(w.header()->Caption(), "F");
  EXPECT_TRUE(
      f.waitFor([&] { return w.header()->Caption() == "C (3)"; }));  // fetched at start-up: 3 new
  EXPECT_EQ(w.newsList()->Count(), 2);
  // Enter shows the selected node (here one selected without showing it).
  {
    // With the tree's signals blocked the selection moves to F without showing it, so only the
    // Enter key can show it.
    const QSignalBlocker quiet(tree);
    tree->setCurrentItem(projectTop(tree, 0));
  }
  key(Qt::Key_Return);
  EXPECT_EQ(w.header()->Caption(), "F");
  // The right button on a node leaves the selection as it was; on empty space it clears it.
  tree->setCurrentItem(projectTop(tree, 0));
  mouse(QEvent::MouseButtonPress, Qt::RightButton, onChannel);
  EXPECT_TRUE(projectTop(tree, 0)->isSelected());
  EXPECT_TRUE(w.projectMenuEntry("mnuProjectUpdate")->isVisible());
  // A point near the viewport's bottom-left lies below both rows, in empty space.
  mouse(QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, viewport->height() - 5));
  EXPECT_TRUE(tree->selectedItems().isEmpty());
  EXPECT_FALSE(w.projectMenuEntry("mnuProjectUpdate")->isVisible());
  EXPECT_FALSE(w.projectMenuEntry("mnuProjectDrop")->isVisible());
  EXPECT_TRUE(w.projectMenuEntry("mnuProjectNew")->isVisible());
  // Delete with nothing selected does nothing; with a node selected it asks.
  key(Qt::Key_Delete);
  EXPECT_TRUE(f.messages.isEmpty());
  tree->setCurrentItem(channel);
  // Declining the delete question keeps both top nodes.
  f.answerYes = false;
  key(Qt::Key_Delete);
  EXPECT_EQ(f.messages.size(), 1);
  EXPECT_EQ(projectTopCount(tree), 2);
  // A left click shows the node under the pointer.
  mouse(QEvent::MouseButtonPress, Qt::LeftButton,
        tree->visualItemRect(projectTop(tree, 0)).center());
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton,
        tree->visualItemRect(projectTop(tree, 0)).center());
  WindowFixture::settle();
  EXPECT_EQ(w.header()->Caption(), "F");
  EXPECT_EQ(w.focusState(), 0);
}

// One channel with the three news, started before each test; channelKey is the key of the
// project's first item.
class ChannelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string feed = f.writeFeed("news.xml", kThreeNews);
    f.writeProject("<rss><title>Chan</title><url>" + feed + "</url></rss>");
    w = &f.start();
    channelKey = w->project()->objColItems.Item(1)->strKey;
  }
  // The channel key, the channel part and the item part joined by the two-byte separator shown,
  // with news numbered from 1.
  std::string newsKey(int i) const {
    return channelKey +
           "\xC2\xAC"
           "RSSChannel1\xC2\xAC"
           "RSSItem" +
           std::to_string(i);
  }
  // Reads the channel back into a fresh clsItem and writes each news' intStatus as one digit, so
  // "010" means only the second news changed.
  std::string storedStates() const {
    clsItem again;
    again.intType = kChannel;
    again.strURL = w->project()->objColItems.Item(1)->strURL;
    if (!again.Load(false)) return "not loaded";
    std::string out;
    for (const clsRSSItem& it : again.objRSS.objColChannels.Item(1)->objColItems)
      out += std::to_string(it.intStatus);
    return out;
  }
  // Enabled states of toolbar buttons 5 to 8, which the navigation test drives as first, previous,
  // next and last.
  std::vector<bool> navigation() const {
    return {w->toolbarButton(5)->isEnabled(), w->toolbarButton(6)->isEnabled(),
            w->toolbarButton(7)->isEnabled(), w->toolbarButton(8)->isEnabled()};
  }

  WindowFixture f;
  frmMain* w = nullptr;
  std::string channelKey;
};

TEST_F(ChannelWindow, SelectingTheChannelListsItsNewsAndWritesThePage) {
  EXPECT_EQ(w->newsList()->Count(), 2);
  auto row = w->newsList()->Item(0);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->Caption(), "One");
  EXPECT_EQ(row->Key(), newsKey(1));
  EXPECT_EQ(row->IconMain(), 1);
  std::string page = test::readFile(newsPagePath());
  EXPECT_NE(page.find(">Two</A>"), std::string::npos);
}

// Selecting row 1 stores status 1 for its news, sets its list icon to 2 and drops the unread count
// in tree and header from 3 to 2.
TEST_F(ChannelWindow, ShowingNewsMarksItRead) {
  w->channelNodes()->recount();
  EXPECT_EQ(projectTop(w->tree(), 0)->text(0), "Chan (3)");
  w->reading()->selectNewsIndex(1);
  EXPECT_EQ(w->newsList()->SelectedIndex(), 1);
  // Its own page, leading to its article.
  EXPECT_EQ(w->readingPane()->requestedUrl().toString(), "zorvik:tempRSS.html");
  EXPECT_NE(test::readFile(newsPagePath()).find("class='zp-open-article' href='http://n/2'"),
            std::string::npos);
  EXPECT_EQ(storedStates(), "010");
  EXPECT_EQ(w->newsList()->Item(1)->IconMain(), 2);
  EXPECT_EQ(w->newsList()->Item(0)->IconMain(), 1);
  EXPECT_EQ(projectTop(w->tree(), 0)->text(0), "Chan (2)");
  EXPECT_EQ(w->header()->Caption(), "Chan (2)");  // the header follows its node
  // The news page itself marks nothing read.
  w->reading()->markNewsRead(QString::fromStdString(newsPagePath()));
  EXPECT_EQ(storedStates(), "010");
}

TEST_F(ChannelWindow, NavigationButtons) {
  // With nothing selected only next and last are enabled; at row 2 only first and previous, at row
  // 1 all four.
  EXPECT_EQ(navigation(), (std::vector<bool>{false, false, true, true}));  // nothing selected
  w->onToolbarButton(7);  // next from nothing selects the first
  EXPECT_EQ(w->newsList()->SelectedIndex(), 0);
  EXPECT_EQ(navigation(), (std::vector<bool>{false, false, true, true}));
  w->onToolbarButton(7);
  w->onToolbarButton(7);
  EXPECT_EQ(w->newsList()->SelectedIndex(), 2);
  EXPECT_EQ(navigation(), (std::vector<bool>{true, true, false, false}));
  w->onToolbarButton(6);
  EXPECT_EQ(w->newsList()->SelectedIndex(), 1);
  EXPECT_EQ(navigation(), (std::vector<bool>{true, true, true, true}));
  w->onToolbarButton(5);
  EXPECT_EQ(w->newsList()->SelectedIndex(), 0);
  w->onToolbarButton(8);
  EXPECT_EQ(w->newsList()->SelectedIndex(), 2);
  // Every news passed over by the buttons was shown and so stored as read.
  EXPECT_EQ(storedStates(), "111");
}

// Declined, the news keeps status 0 and its row; accepted, it is stored with status 2 and its row
// goes, so row 1 becomes Three. An empty key brings catalogue message 12 instead of a question.
TEST_F(ChannelWindow, DeletingNewsAsksFirst) {
  f.answerYes = false;
  w->deleteNews(newsKey(2));
  // The question is catalogue entry 73 with the news caption in place of %1.
  EXPECT_EQ(f.messages.back(),
            test::catalogueText(
                73, "¿Realmente desea eliminar la noticia «%1»?",
                w->newsList()->Item(w->newsList()->model().indexOfKey(newsKey(2)))->Caption()));
  EXPECT_EQ(storedStates(), "000");
  EXPECT_EQ(w->newsList()->Count(), 2);
  f.answerYes = true;
  w->deleteNews(newsKey(2));
  EXPECT_EQ(storedStates(), "020");
  EXPECT_EQ(w->newsList()->Count(), 1);
  EXPECT_EQ(w->newsList()->Item(1)->Caption(), "Three");
  EXPECT_TRUE(w->header()->Caption().startsWith("Chan")) << "the channel is still shown";
  w->deleteNews("");
  EXPECT_EQ(f.messages.back(), test::catalogueText(12, "No se ha seleccionado ninguna noticia"));
}

}  // namespace
}  // namespace zp
