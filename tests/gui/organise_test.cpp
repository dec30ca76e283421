// Organising from the window: subscriptions in and out through the file
// chooser, items moved by the tree's drop handling and by cut and paste (the
// project file checked after each), and links handed to a browser the test
// stands in for.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/ReadingPane.h"
#include "project/Opml.h"
#include "project/PasswordVault.h"
#include "project/clsItem.h"
#include "support/TreeShape.h"

namespace zp {
namespace {

using test::projectTop;
using test::projectTopCount;
using test::WindowFixture;
using Place = frmMain::DropPlace;

// Builds one RSS item by plain concatenation. The title and link go in unescaped, so callers pass
// text without XML special characters. Surrounding spaces in a link are kept as given.
std::string newsItem(const std::string& title, const std::string& link) {
  return "<item><title>" + title + "</title><link>" + link + "</link></item>";
}

// A node's title without the count of new news that follows it.
QString plainTitle(const QTreeWidgetItem* node) {
  QString text = node->text(0);
  // Matches a trailing space and a parenthesised run of digits, dots or commas, so "Tech (1,234)"
  // becomes "Tech". The expression is static so it is compiled once across all calls.
  static const QRegularExpression count(" \\([0-9.,]+\\)$");
  // `QString::remove` edits the local copy in place and returns it, so the node's own text is
  // untouched.
  return text.remove(count);
}

// The same of the tree's nodes.
std::string shape(QTreeWidget* tree, QTreeWidgetItem* parent = nullptr) {
  std::string out;
  // Without a parent, the walk starts at the project's top-level nodes, reached through the test
  // helpers rather than the tree's own top-level API.
  const int n = parent ? parent->childCount() : projectTopCount(tree);
  for (int i = 0; i < n; ++i) {
    QTreeWidgetItem* node = parent ? parent->child(i) : projectTop(tree, i);
    // A separator goes in only between siblings, so a folder with no children prints as "Inner[]".
    if (!out.empty()) out += ' ';
    out += plainTitle(node).toStdString();
    // Folders are recognised by their picture, not by having children. That is why an empty folder
    // still gets its brackets while a channel or web page never does.
    if (ProjectTree::pictureOf(node) == picture::kFolder) out += "[" + shape(tree, node) + "]";
  }
  return out;
}

class Organise : public ::testing::Test {
 protected:
  void SetUp() override {
    // The feed has three items: a plain http link, an https link padded with spaces, and a
    // javascript link. The browser checks below rely on these.
    const std::string alpha =
        f.writeFeed("alpha.xml", newsItem("Storm", "http://n.example/storm") +
                                     newsItem("Market", " https://n.example/market ") +
                                     newsItem("Script", "javascript:alert(1)"));
    // Tech holds Alpha (the feed above) and the folder Inner with the web page Page. Beta and Home
    // follow at top level, which is the tree kStart spells.
    f.writeProject(
        "<folder><title>Tech</title><items>"
        "<rss><title>Alpha</title><url>" +
        alpha +
        "</url></rss>"
        "<folder><title>Inner</title><items><webPage><title>Page</title>"
        "<url>https://p.example/</url></webPage></items></folder>"
        "</items></folder>"
        "<rss><title>Beta</title><url>https://beta.example/feed</url></rss>"
        "<webPage><title>Home</title><url>http://h.example/</url></webPage>");
    // The menu and message texts compared in the tests come from this language file.
    f.useShippedLanguageFile();
    w = &f.start();
    // Every test checks this counter to prove that each accepted operation writes the project
    // exactly once.
    QObject::connect(w, &frmMain::projectSaved, [this] { ++saves; });
    // Counts row-insertion batches on the tree's model. An import is expected to arrive as a
    // single batch, however many outlines it holds.
    QObject::connect(w->tree()->model(), &QAbstractItemModel::rowsInserted, [this] { ++inserts; });
    // Records each call as "open" or "save", then the caption and the filter, and returns
    // `chosen`. An empty `chosen` plays a cancelled dialog.
    w->organiser()->setFileChooser(
        [this](bool save, const QString& caption, const QString& filter) {
          chooser << (save ? "save " : "open ") + caption + " | " + filter;
          return chosen;
        });
    // Records every URL handed over and returns `browserWorks`, so a test can make the hand-off
    // fail.
    w->organiser()->setExternalBrowser([this](const QUrl& url) {
      browsed << url.toString();
      return browserWorks;
    });
  }
  // Walks the whole tree depth first and returns the first node whose plain title matches. If none
  // matches, it records a non-fatal failure and returns nullptr.
  QTreeWidgetItem* node(const QString& title) {
    for (QTreeWidgetItemIterator it(w->tree()); *it; ++it)
      if (plainTitle(*it) == title) return *it;
    ADD_FAILURE() << "no node " << title.toStdString();
    return nullptr;
  }
  // The node's project key, the form in which the organiser's `moveItem`, `cutKey` and `linkOf`
  // name items.
  std::string key(const QString& title) { return ProjectTree::keyOf(node(title)); }
  void select(const QString& title) {
    // Clearing first leaves at most one node selected. An empty title leaves none, which the
    // import and paste tests use to target the top level.
    w->tree()->clearSelection();
    if (!title.isEmpty()) node(title)->setSelected(true);
  }
  // The project file read back.
  std::string saved() {
    // Reads the file the window wrote, not the in-memory tree, so each comparison also proves the
    // save. The vault key lives under the fixture's XDG_CONFIG_HOME.
    clsProject project;
    PasswordVault vault(std::string(getenv("XDG_CONFIG_HOME")) + "/zorvik-pelrin/password.key");
    EXPECT_TRUE(project.Load(projectFilePath(), vault));
    return test::treeShape(project.objColItems);
  }
  void treeKey(int key, Qt::KeyboardModifiers modifiers) {
    // Only a press is sent, synchronously, straight to the tree widget; no release follows.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(w->tree(), &event);
  }
  bool importFinished() {
    // Exports also run through the organiser's pending state, so the export test waits with this
    // too. The ASSERT on the result stops a test when the wait gives up.
    return WindowFixture::waitFor([this] { return !w->organiser()->pending(); });
  }

  WindowFixture f;
  frmMain* w = nullptr;
  int saves = 0;
  int inserts = 0;
  QString chosen;
  QStringList chooser;
  QStringList browsed;
  bool browserWorks = true;
};

// The fixture's starting tree in the notation `shape` produces: folders are followed by their
// children in brackets, and siblings are separated by spaces.
const char* const kStart = "Tech[Alpha Inner[Page]] Beta Home";

TEST_F(Organise, ImportGoesIntoTheSelectedFolderAndSaysWhatCameOfIt) {
  // Both menus offer it, in the user's language.
  EXPECT_EQ(w->projectMenuEntry("mnuImport")->text(), "&Import subscriptions...");
  EXPECT_EQ(w->projectMenuEntry("mnuExport")->text(), "&Export subscriptions...");
  QStringList newMenu;
  // The second toolbar entry is a widget action whose widget is a tool button with a drop-down
  // menu. The empty text between the entries comes out as "||" in the joined list.
  auto* newButton = qobject_cast<QWidgetAction*>(w->toolbarButton(1))->defaultWidget();
  for (QAction* a : qobject_cast<QToolButton*>(newButton)->menu()->actions()) newMenu << a->text();
  EXPECT_EQ(newMenu.join("|"),
            "New folder|New RSS|New web page||&Import subscriptions...|"
            "&Export subscriptions...");

  // With Inner selected, the imported folder and channel are appended inside Inner after Page, as
  // `after` shows.
  select("Inner");
  chosen = QString::fromStdString(test::dataFile("opml/missing-addresses.opml").string());
  w->projectMenuEntry("mnuImport")->trigger();
  ASSERT_TRUE(importFinished());
  // Exactly one chooser call, in open mode, with this caption and filter.
  EXPECT_EQ(chooser, QStringList{"open Import subscriptions | OPML subscription lists (*.opml "
                                 "*.xml);;All files (*)"});
  // One channel (Kept) and one folder (Empty folder) came in. All ten skipped outlines are listed
  // with their reason in one message.
  EXPECT_EQ(f.messages,
            QStringList{"Imported: 1 channel, 0 web pages and 1 folder. Skipped: 10.\n"
                        "Lost feed: Has no feed address\n"
                        "Just a site (https://site.example/): Has no feed address\n"
                        "Link without url: Has no feed address\n"
                        "Other list (https://lists.example/other.opml): Has no feed address\n"
                        "Script (javascript:alert(1)): Not a web address\n"
                        "Local page (file:///etc/passwd): Not a web address\n"
                        "No host (http@//feeds.example/index): Not a web address\n"
                        "No host either (https:///page): Not a web address\n"
                        "Line feed (https://feeds.example/a%0Ab): Not a web address\n"
                        "Also lost: Has no feed address"});
  // The whole import writes the project once and reaches the model as one insertion batch.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(inserts, 1);
  const char* after = "Tech[Alpha Inner[Page Empty folder[] Kept]] Beta Home";
  EXPECT_EQ(shape(w->tree()), after);
  EXPECT_EQ(saved(), after);

  // A file that is no list: said so, nothing saved; a cancelled chooser: nothing.
  f.messages.clear();
  // A malformed file produces a message naming the file and the parser's line, and no save.
  chosen = QString::fromStdString(test::dataFile("opml/not-well-formed.opml").string());
  w->organiser()->importSubscriptions();
  ASSERT_TRUE(importFinished());
  EXPECT_EQ(f.messages, QStringList{chosen + " cannot be imported: Not well-formed at line 7"});
  // With `chosen` empty the chooser acts as cancelled. Nothing is left pending, so no wait is
  // needed, and the save count stays at the first import's one.
  chosen.clear();
  w->organiser()->importSubscriptions();
  EXPECT_FALSE(w->organiser()->pending());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(shape(w->tree()), after);
}

// A list may subscribe to files of this computer: asked first, refused
// unless the user agrees.
TEST_F(Organise, FeedsInLocalFilesAreImportedOnlyWhenTheUserAgrees) {
  chosen = QString::fromStdString(test::dataFile("opml/local-file-feeds.opml").string());
  const QString question =
      "2 of the subscriptions in this file are files on this computer (such as "
      "file:///etc/passwd), not web addresses. Subscribe to them too?";
  // The question is the first collected message. With the answer "no", the two file feeds are
  // listed as skipped and only the web feed is added.
  f.answerYes = false;
  w->organiser()->importSubscriptions();
  ASSERT_TRUE(importFinished());
  EXPECT_EQ(f.messages,
            (QStringList{question,
                         "Imported: 1 channel, 0 web pages and 0 folders. Skipped: 2.\n"
                         "Passwords (file:///etc/passwd): A file on this computer\n"
                         "Local (file:///srv/feeds/local.xml): A file on this computer"}));
  // With nothing selected, the imported channel goes to the end of the top level.
  EXPECT_EQ(shape(w->tree()), std::string(kStart) + " Web feed");

  f.messages.clear();
  f.answerYes = true;
  w->organiser()->importSubscriptions();
  ASSERT_TRUE(importFinished());
  EXPECT_EQ(f.messages.first(), question);
  EXPECT_EQ(shape(w->tree()), std::string(kStart) + " Web feed Passwords Local");
}

TEST_F(Organise, AHundredThousandOutlinesSaveOnceAndGoInAtOnce) {
  std::string body;
  // 100 folders of 999 feeds each: 99,900 channels plus 100 folders make 100,000 outlines.
  for (int folder = 0; folder < 100; ++folder) {
    body += "<outline text='Folder " + std::to_string(folder) + "'>";
    for (int i = 0; i < 999; ++i)
      body += "<outline type='rss' text='Feed " + std::to_string(i) +
              "' xmlUrl='https://f.example/" + std::to_string(folder) + "/" + std::to_string(i) +
              "'/>";
    body += "</outline>";
  }
  const std::string file = (f.dir / "many.opml").string();
  test::writeFile(file, "<opml version='2.0'><body>" + body + "</body></opml>");
  chosen = QString::fromStdString(file);
  // Nothing is selected, so the 100 folders join the 3 existing top-level nodes, giving 103. The
  // last folder, at index 102, holds its 999 feeds.
  select("");
  w->organiser()->importSubscriptions();
  ASSERT_TRUE(importFinished());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(inserts, 1);
  EXPECT_EQ(projectTopCount(w->tree()), 103);
  EXPECT_EQ(projectTop(w->tree(), 102)->childCount(), 999);
  EXPECT_EQ(f.messages.value(0),
            "Imported: 99900 channels, 0 web pages and 100 folders. Skipped: 0.");
}

TEST_F(Organise, ExportWritesWhatAnEmptyProjectImportsAsTheSameTree) {
  // The path passed back has no suffix; the status label and the file read below both carry the
  // added ".opml".
  chosen = QString::fromStdString((f.dir / "out").string());  // the suffix is added
  w->projectMenuEntry("mnuExport")->trigger();
  ASSERT_TRUE(importFinished());
  EXPECT_EQ(w->statusLabel()->text(), "  Subscriptions exported to " + chosen + ".opml");
  const OpmlDocument opml = readOpmlFile((f.dir / "out.opml").string());
  ASSERT_TRUE(opml.status);
  clsProject empty;
  // Importing the export into an empty project rebuilds kStart exactly, so the export keeps order
  // and nesting.
  importOpml(empty, "", opml.outlines, true);  // its channels read files
  EXPECT_EQ(test::treeShape(empty.objColItems), kStart);

  // An unwritable path is reported as a message rather than in the status bar.
  chosen = "/nonexistent/folder/out.opml";
  w->organiser()->exportSubscriptions();
  ASSERT_TRUE(importFinished());
  EXPECT_EQ(f.messages, QStringList{"The file /nonexistent/folder/out.opml cannot be saved: the "
                                    "file or folder does not exist"});
}

TEST_F(Organise, DropsMoveTheItemSaveOnceAndRefuseAFolderIntoItself) {
  // Each step runs on the tree the previous step left behind. A refused step must leave both the
  // tree and the file unchanged and give exactly one message.
  const struct {
    const char* dragged;
    const char* target;  // "": the empty space below the nodes
    Place place;
    const char* after;
    bool refused;
  } steps[] = {
      {"Beta", "Tech", Place::Into, "Tech[Alpha Inner[Page] Beta] Home", false},
      {"Home", "Alpha", Place::Above, "Tech[Home Alpha Inner[Page] Beta]", false},
      {"Page", "Tech", Place::Below, "Tech[Home Alpha Inner[] Beta] Page", false},
      {"Alpha", "Page", Place::Into, "Tech[Home Inner[] Beta] Page Alpha", false},  // beside
      {"Inner", "", Place::Into, "Tech[Home Beta] Page Alpha Inner[]", false},
      {"Beta", "Home", Place::Above, "Tech[Beta Home] Page Alpha Inner[]", false},
      {"Tech", "Home", Place::Below, "Tech[Beta Home] Page Alpha Inner[]", true},
      {"Tech", "Tech", Place::Into, "Tech[Beta Home] Page Alpha Inner[]", true},
  };
  int expectedSaves = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.dragged) + " to " + s.target);
    f.messages.clear();
    // `*s.target` is false only for the empty string, which stands for the space below the nodes.
    w->organiser()->moveItem(key(s.dragged), *s.target ? key(s.target) : "", s.place);
    expectedSaves += s.refused ? 0 : 1;
    EXPECT_EQ(saves, expectedSaves);
    EXPECT_EQ(shape(w->tree()), s.after);
    EXPECT_EQ(saved(), s.after);
    EXPECT_EQ(f.messages.size(), s.refused ? 1 : 0);
  }
  // The message left over is the one from the final refused step.
  EXPECT_EQ(f.messages.value(0), "A folder cannot be moved into itself or one of its subfolders");
}

TEST_F(Organise, ADropReachesTheProjectWithTheNodeAndItsOpenFolders) {
  node("Tech")->setExpanded(true);
  node("Inner")->setExpanded(true);
  auto* tree = qobject_cast<ProjectTree*>(w->tree());
  ASSERT_NE(tree, nullptr);
  // Emitting the signal stands in for the tree's drop handling. The move completes later, so the
  // test waits for the save.
  emit tree->nodeDropped(node("Tech"), node("Home"), Place::Below);
  ASSERT_TRUE(f.waitFor([&] { return saves == 1; }));
  // Dropping Tech below Home, the last node, moves Tech to the end. Its open folders stay open and
  // it becomes the current item.
  EXPECT_EQ(shape(w->tree()), "Beta Home Tech[Alpha Inner[Page]]");
  EXPECT_TRUE(node("Tech")->isExpanded());
  EXPECT_TRUE(node("Inner")->isExpanded());
  EXPECT_EQ(w->tree()->currentItem(), node("Tech"));

  // Into the folder shown.
  w->tree()->setCurrentItem(node("Inner"));
  ASSERT_TRUE(f.waitFor([&] { return w->header()->Caption() == "Inner"; }));
  emit tree->nodeDropped(node("Beta"), node("Inner"), Place::Into);
  ASSERT_TRUE(f.waitFor([&] { return saves == 2; }));
  EXPECT_EQ(saved(), "Home Tech[Alpha Inner[Page Beta]]");
  // Only folders take drops onto them.
  EXPECT_FALSE(node("Beta")->flags() & Qt::ItemIsDropEnabled);
  EXPECT_TRUE(node("Inner")->flags() & Qt::ItemIsDropEnabled);
}

TEST_F(Organise, CutAndPasteFromTheKeyboard) {
  select("Beta");
  // Ctrl+X only marks the item: the key is remembered and the node turns italic until a paste
  // succeeds.
  treeKey(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(w->organiser()->cutKey(), key("Beta"));
  EXPECT_TRUE(node("Beta")->font(0).italic());
  select("Inner");
  // Pasting with a folder selected appends into it, then clears the cut and the italics.
  treeKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(saved(), "Tech[Alpha Inner[Page Beta]] Home");
  EXPECT_FALSE(node("Beta")->font(0).italic());
  EXPECT_EQ(w->organiser()->cutKey(), "");

  // Below a channel or web page; refused into itself, and then still cut.
  select("Tech");
  treeKey(Qt::Key_X, Qt::ControlModifier);
  select("Page");
  // Page is inside Tech, so this paste is refused with one message and Tech stays cut.
  treeKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.messages.size(), 1);
  EXPECT_EQ(w->organiser()->cutKey(), key("Tech"));
  select("Home");
  // With a web page selected, the item goes just below it: Tech lands after Home.
  treeKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(saved(), "Home Tech[Alpha Inner[Page Beta]]");
  select("Alpha");
  treeKey(Qt::Key_X, Qt::ControlModifier);
  select("");
  // With nothing selected, the paste goes to the end of the top level. The three accepted pastes
  // give three saves; the refused one adds none.
  treeKey(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(saved(), "Home Tech[Inner[Page Beta]] Alpha");
  EXPECT_EQ(saves, 3);
}

TEST_F(Organise, LinksGoToTheUsersBrowserOrTheClipboard) {
  w->tree()->setCurrentItem(node("Alpha"));
  ListMultiple* list = w->newsList();
  // Its own list, not the folder's shown at start with the same news.
  ASSERT_TRUE(
      f.waitFor([&] { return w->reading()->shownKey() == key("Alpha") && list->Count() == 2; }));
  auto press = [&](int row, Qt::MouseButton button) {
    // The list measures in units of 1440 per inch. At 96 dpi, `perPixel` is 15, so the press lands
    // 40 pixels in and 10 pixels below row 0's top.
    const double perPixel = 1440.0 / list->logicalDpiY();
    const QPointF at(600 / perPixel,
                     (list->model().rowTop(static_cast<size_t>(row)) + 150) / perPixel);
    // The press and release are sent synchronously in pairs, so each call completes a full click.
    QMouseEvent down(QEvent::MouseButtonPress, at, list->mapToGlobal(at), button, button,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(list, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, list->mapToGlobal(at), button, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(list, &up);
  };
  // The list's menu on a news row.
  press(0, Qt::RightButton);
  // The actions are looked up by object name. The news-row menu shows them while hiding the
  // project's Import entry.
  QAction* open = w->projectMenuEntry("mnuOpenInBrowser");
  QAction* copy = w->projectMenuEntry("mnuCopyLink");
  EXPECT_TRUE(open->isVisible());
  EXPECT_EQ(open->text(), "Open in &browser");
  open->trigger();
  copy->trigger();
  // Both actions act on row 0, the Storm item.
  EXPECT_EQ(browsed, QStringList{"http://n.example/storm"});
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://n.example/storm");
  EXPECT_FALSE(w->projectMenuEntry("mnuImport")->isVisible());

  // The middle button: the browser, not the pane; the news counts as read.
  const QUrl paneBefore = w->readingPane()->requestedUrl();
  press(1, Qt::MiddleButton);
  // The link reaches the browser without the spaces written around it in the feed.
  EXPECT_EQ(browsed.value(1), "https://n.example/market");
  EXPECT_EQ(list->Item(1)->IconMain(), picture::kReadNews);
  EXPECT_EQ(w->readingPane()->requestedUrl(), paneBefore);

  // Only http and https leave the program; a failed hand-off is said.
  for (const char* never : {"javascript:alert(1)", "file:///etc/passwd", "about:blank", ""})
    EXPECT_FALSE(w->organiser()->openInBrowser(never)) << never;
  EXPECT_EQ(browsed.size(), 2);
  // The callback now reports failure: `openInBrowser` returns false and the status bar says why.
  browserWorks = false;
  EXPECT_FALSE(w->organiser()->openInBrowser("https://x.example/"));
  EXPECT_EQ(w->statusLabel()->text(), "  https://x.example/ cannot be opened in the browser");

  // The reading pane's menu: the link under the pointer.
  browserWorks = true;
  browsed.clear();
  // Open is enabled only for the https link, and copy also for mailto. The javascript link gets
  // neither.
  const struct {
    const char* link;
    bool open, copy;
  } links[] = {{"https://l.example/a", true, true},
               {"mailto:someone@example.org", false, true},
               {"javascript:alert(1)", false, false}};
  for (const auto& l : links) {
    SCOPED_TRACE(l.link);
    QMenu* menu = w->organiser()->paneMenu(QUrl(l.link));
    const QList<QAction*> entries = menu->actions();
    EXPECT_EQ(entries.at(0)->isEnabled(), l.open);
    EXPECT_EQ(entries.at(1)->isEnabled(), l.copy);
    // Triggering a disabled action does nothing, so only the https link reaches the browser.
    entries.at(0)->trigger();
  }
  EXPECT_EQ(browsed, QStringList{"https://l.example/a"});

  // A web page's row in its folder's listing.
  w->tree()->setCurrentItem(node("Inner"));
  ASSERT_TRUE(f.waitFor([&] { return w->header()->Caption() == "Inner"; }));
  // A web page's link is its address; a folder has none and yields an empty string.
  EXPECT_EQ(w->organiser()->linkOf(key("Page")), "https://p.example/");
  EXPECT_EQ(w->organiser()->linkOf(key("Inner")), "");
}

}  // namespace
}  // namespace zp
