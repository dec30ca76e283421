// The menu bar, the keys, renaming in place, the focused part's menu, the
// focus frames, help, About and the tray's menu. Keys are typed through
// QTest into the focused widget, so they take the way a user's keys take:
// the window's shortcuts first, then the widget.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/tray/clsSysTray.h"
#include "feed/NewsListView.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/AboutDialog.h"
#include "mainwindow/FocusFrame.h"
#include "mainwindow/HelpPage.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/PropertyDialog.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/frmUpdateFolder.h"
#include "mainwindow/frmUpdateRSS.h"
#include "project/clsItem.h"

namespace zp {
namespace {

using test::WindowFixture;

// Builds one RSS item whose link is the fixed prefix followed by the title, so the OpenArticle and
// OpenInBrowser cases can expect the Elections row's link from its caption alone.
std::string item(const std::string& title, const std::string& date) {
  return "<item><title>" + title + "</title><link>http://n/" + title + "</link><pubDate>" + date +
         "</pubDate></item>";
}

// Drops every '&' so menu texts compare without their mnemonic markers: "&File" becomes "File".
QString plain(QString text) { return text.remove('&'); }

// The three parts that can hold the keys; focus() and the focus-frame test each map a value to its
// widget in the same order.
enum class Part { Tree, List, Pane };

// Starts the window on a project with one folder holding Alpha (three news) and Beta (one news).
// It replaces every property dialog, file chooser and external browser with a recorder, so a key
// case can check what a command asked for and nothing modal blocks the test.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Alpha's items are written out of date order, so a newest-first list (Market, Elections,
    // Storm) differs from the feed's order.
    const std::string alpha =
        f.writeFeed("alpha.xml", item("Storm", "Mon, 14 Dec 2026 08:00:00 GMT") +
                                     item("Market", "Wed, 16 Dec 2026 10:00:00 GMT") +
                                     item("Elections", "Tue, 15 Dec 2026 12:00:00 GMT"));
    const std::string beta =
        f.writeFeed("beta.xml", item("Beta one", "Tue, 15 Dec 2026 08:00 GMT"));
    // The feeds are written first because the project must hold the paths writeFeed returned.
    f.writeProject("<folder><title>News</title><items><rss><title>Alpha</title><url>" + alpha +
                   "</url></rss><rss><title>Beta</title><url>" + beta +
                   "</url></rss></items></folder>");
    // Loaded before start(), so the window's texts come from the shipped catalogue that the
    // menu-bar and delete-question checks compare against.
    f.useShippedLanguageFile();
    w = &f.start();
    list = w->newsList();
    // Each property dialog is recorded by its type and rejected at once, so New channel and New
    // folder leave the project unchanged; a dialog of neither type is recorded as "other".
    w->setDialogRunner([this](PropertyDialog& dialog) {
      dialogs << (dynamic_cast<frmUpdateRSS*>(&dialog)      ? "channel"
                  : dynamic_cast<frmUpdateFolder*>(&dialog) ? "folder"
                                                            : "other");
      dialog.reject();
    });
    // Returns an empty path, so Import and Export stop after recording whether a save or an open
    // was asked for.
    w->organiser()->setFileChooser([this](bool save, const QString&, const QString&) {
      files << (save ? "save" : "open");
      return QString();
    });
    // Reports success so the command goes no further, and keeps the address for OpenInBrowser to
    // compare.
    w->organiser()->setExternalBrowser([this](const QUrl& address) {
      browsed << address.toString();
      return true;
    });
    f.answerYes = false;  // deleting is asked, never done
    // Window shortcuts reach only the active window, so the keys typed later need it active.
    QApplication::setActiveWindow(w);
  }
  void TearDown() override {
    // A popup left open by a failed case is closed, and any bulk marking a case began must finish
    // before the fixture and its window go away.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    EXPECT_TRUE(f.waitFor([this] { return !w->markingInBulk(); }));
  }
  QTreeWidgetItem* node(const QString& title) { return f.nodeTitled(title); }
  void show(const QString& title) { ASSERT_TRUE(f.showNode(title)) << title.toStdString(); }
  // Gives the part tab focus, then waits until the focused widget is the part or one of its
  // children, since the reading pane may hand its focus inward.
  void focus(Part part) {
    QWidget* target = part == Part::Tree   ? static_cast<QWidget*>(w->tree())
                      : part == Part::List ? static_cast<QWidget*>(list)
                                           : w->readingPane();
    QApplication::setActiveWindow(w);  // a closed popup leaves no window active
    target->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f.waitFor([target] {
      QWidget* now = QApplication::focusWidget();
      return now && (now == target || target->isAncestorOf(now));
    }));
  }
  // Types the keys into the focused widget.
  static void type(const QKeySequence& keys) {
    // Sends the keys to whichever widget has focus at that moment, so focus() must come first.
    QTest::keySequence(QApplication::focusWidget(), keys);
  }
  // One digit per shown row, top to bottom, from each row's main icon; Count() is the last index,
  // hence the <=. Market new, Elections read and Storm new give "121"; after Mark all read it is
  // "222".
  std::string icons() const {
    std::string out;
    for (int i = 0; i <= list->Count(); ++i) out += std::to_string(list->Item(i)->IconMain());
    return out;
  }
  std::string selectedCaption() const {
    // The row is fetched before the index is checked; a null row or an index of -1 both give
    // "none".
    const auto row = list->Item(list->SelectedIndex());
    return row && list->SelectedIndex() >= 0 ? row->Caption() : "none";
  }

  WindowFixture f;
  frmMain* w = nullptr;
  ListMultiple* list = nullptr;
  // What the recorders saw; the key loop clears them before each case.
  QStringList dialogs, files, browsed;
};

// Each key of the menus typed where it acts, and what it did. The list shows
// Alpha's news newest first (Market, Elections, Storm), Elections selected
// and so read, the others new ("121"), unless a case prepares otherwise.
TEST_F(Menus, EveryKeyDoesItsCommand) {
  // Counts settingsRequested for the Settings case and is cleared before each case.
  QSignalSpy settings(w, &frmMain::settingsRequested);
  // prepare runs after the common starting state is set and before focus moves to part; done is
  // polled by waitFor until it holds or the wait gives up.
  const struct KeyCase {
    const char* name;
    const char* keys;
    Part part;
    std::function<void()> prepare;
    std::function<bool()> done;
  } cases[] = {
      {"NewChannel", "Ctrl+N", Part::Tree, {}, [&] { return dialogs == QStringList{"channel"}; }},
      {"NewFolder",
       "Ctrl+Shift+N",
       Part::List,
       {},
       [&] { return dialogs == QStringList{"folder"}; }},
      {"Import", "Ctrl+I", Part::List, {}, [&] { return files == QStringList{"open"}; }},
      {"Export", "Ctrl+E", Part::Tree, {}, [&] { return files == QStringList{"save"}; }},
      {"RenameInPlace",
       "F2",
       Part::List,
       {},
       [&] { return w->tree()->renaming() && QApplication::focusWidget()->inherits("QLineEdit"); }},
      {"DeleteInTree",
       "Del",
       Part::Tree,
       {},
       [&] {
         // In the tree, Del asks about the current node, Alpha. Because answerYes is false nothing
         // is deleted, so later cases still find three rows.
         return f.messages ==
                QStringList{test::catalogueText(72, "¿Realmente desea eliminar «%1»?", "Alpha")};
       }},
      {"DeleteInList",
       "Del",
       Part::List,
       {},
       [&] {
         // In the list, Del asks about the selected news, Elections, not the channel.
         return f.messages == QStringList{test::catalogueText(
                                  73, "¿Realmente desea eliminar la noticia «%1»?", "Elections")};
       }},
      {"MarkAllRead", "Ctrl+Shift+A", Part::List, {}, [&] { return icons() == "222"; }},
      {"ToggleReadMakesNew", "M", Part::List, {}, [&] { return icons() == "111"; }},
      {"ToggleReadMakesRead", "M", Part::Tree,
       [&] { w->projectMenuEntry("mnuMarkUnread")->trigger(); }, [&] { return icons() == "121"; }},
      {"Star", "S", Part::List, {}, [&] { return list->model().Starred(list->Item(1)->Key()); }},
      {"NextNews", "N", Part::List, {}, [&] { return selectedCaption() == "Storm"; }},
      {"PreviousNews", "P", Part::Tree, {}, [&] { return selectedCaption() == "Market"; }},
      {"FirstNews", "Home", Part::List, {}, [&] { return selectedCaption() == "Market"; }},
      {"LastNews", "End", Part::List, {}, [&] { return selectedCaption() == "Storm"; }},
      // Space: the next new news, marking the one it leaves read though M
      // had made it new again.
      {"NextNewNews", "Space", Part::List, [&] { w->projectMenuEntry("mnuMarkUnread")->trigger(); },
       [&] { return selectedCaption() == "Storm" && icons() == "122"; }},
      {"OpenArticle",
       "Return",
       Part::List,
       {},
       [&] { return w->readingPane()->requestedUrl().toString() == "http://n/Elections"; }},
      {"OpenInBrowser",
       "Ctrl+Return",
       Part::List,
       {},
       [&] { return browsed == QStringList{"http://n/Elections"}; }},
      {"Settings",
       "Ctrl+,",
       Part::Tree,
       {},
       [&] { return settings.count() == 1 && w->findChild<SettingsDialog*>(); }},
      {"Search",
       "Ctrl+F",
       Part::List,
       {},
       [&] { return QApplication::focusWidget() == w->filterBar()->field(); }},
      {"SearchEverything", "Ctrl+Shift+F", Part::Tree,
       [&] { w->filterBar()->setScope(SearchScope::shown); },
       [&] {
         // Ctrl+Shift+F both focuses the search field and widens the scope that prepare had
         // narrowed to the shown news.
         return QApplication::focusWidget() == w->filterBar()->field() &&
                w->filterBar()->scope() == SearchScope::everything;
       }},
      {"Help",
       "F1",
       Part::List,
       {},
       [&] { return w->readingPane()->requestedUrl() == NewsPageScheme::helpPageUrl(); }},
      {"RefreshAll", "Ctrl+F5", Part::Pane, {}, [&] { return w->refresh()->busy(); }},
      {"TreeMenu",
       "Shift+F10",
       Part::Tree,
       {},
       [&] { return QApplication::activePopupWidget() == w->projectMenu(); }},
      {"ListMenu",
       "Menu",
       Part::List,
       {},
       [&] {
         // The list opens the same project menu as the tree, but with its news entries such as
         // Star shown.
         return QApplication::activePopupWidget() == w->projectMenu() &&
                w->projectMenuEntry("mnuStar")->isVisible();
       }},
      {"PaneMenu",
       "Shift+F10",
       Part::Pane,
       {},
       [&] {
         // The pane's menu is a popup of its own, not the project menu.
         QWidget* popup = QApplication::activePopupWidget();
         return popup && popup != w->projectMenu();
       }},
  };
  // Each case starts from the same state, whatever the previous case left: Alpha shown afresh,
  // Elections selected and read, the other two new, and every recorder empty.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Showing Beta and then Alpha reloads Alpha's list, so each case starts from a freshly shown
    // Alpha list.
    show("Beta");
    show("Alpha");
    ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
    w->setMenusPopUp(true);
    dialogs.clear();
    files.clear();
    browsed.clear();
    f.messages.clear();
    settings.clear();
    // The settings dialog a case opened would keep the keys from the window.
    for (SettingsDialog* dialog : w->findChildren<SettingsDialog*>()) dialog->close();
    // Home then Down selects the second row, Elections, which becomes read when shown.
    focus(Part::List);
    type(QKeySequence(Qt::Key_Home));
    type(QKeySequence(Qt::Key_Down));  // Elections, shown and read
    ASSERT_EQ(selectedCaption(), "Elections");
    // Rows 0 and 2, Market and Storm, are made new again, undoing earlier marks such as
    // MarkAllRead's "222".
    for (const int other : {0, 2}) w->markNewsUnread(list->Item(other)->Key());
    ASSERT_EQ(icons(), "121");
    // Runs before focus moves. ToggleReadMakesRead makes Elections new ("111") so that M makes it
    // read again ("121"); NextNewNews does the same, so Space has to mark Elections read as it
    // leaves.
    if (c.prepare) c.prepare();
    focus(c.part);
    // Portable texts such as "Ctrl+Shift+N" or "Menu" are parsed by QKeySequence.
    type(QKeySequence(QString::fromLatin1(c.keys)));
    // EXPECT rather than ASSERT, so one failing key still lets the later cases run.
    EXPECT_TRUE(f.waitFor(c.done));
    // Cleanup order: the popup is closed first, then an open rename editor is left with Esc so it
    // takes no later keys, then a started refresh or bulk mark must end before the next case shows
    // Alpha again.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (w->tree()->renaming()) type(QKeySequence(Qt::Key_Escape));
    w->setMenusPopUp(false);
    ASSERT_TRUE(f.waitFor([&] { return !w->refresh()->busy() && !w->markingInBulk(); }));
  }
}

// Ctrl+Q typed into the list emits applicationClosed once and hides the window.
TEST_F(Menus, QuitEndsTheProgramAsTheTrayDoes) {
  QSignalSpy closed(w, &frmMain::applicationClosed);
  focus(Part::List);
  type(QKeySequence("Ctrl+Q"));
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(w->isVisible());
}

// The menu bar as the user reads it: each required command in its menu with
// its key, in the shipped English texts.
TEST_F(Menus, TheMenuBarHoldsEachCommandWithItsKey) {
  const struct {
    const char* menu;
    const char* entry;
    const char* keys;
  } expected[] = {
      {"File", "New channel...", "Ctrl+N"},
      {"File", "New folder...", "Ctrl+Shift+N"},
      {"File", "New web page...", ""},
      {"File", "Import subscriptions...", "Ctrl+I"},
      {"File", "Export subscriptions...", "Ctrl+E"},
      {"File", "Exit", "Ctrl+Q"},
      {"Edit", "Rename", "F2"},
      {"Edit", "Properties...", ""},
      {"Edit", "Delete", "Del"},
      {"Edit", "Cut", "Ctrl+X"},
      {"Edit", "Paste", "Ctrl+V"},
      {"Edit", "Copy link", ""},
      {"Edit", "Settings...", "Ctrl+,"},
      {"View", "Search the news", "Ctrl+F"},
      {"View", "Search all channels", "Ctrl+Shift+F"},
      {"View", "Save the search", ""},
      {"View", "Only new", ""},
      {"Go", "Next news", "N"},
      {"Go", "Previous news", "P"},
      {"Go", "Next new news", "Space"},
      {"Go", "First news", "Home"},
      {"Go", "Last news", "End"},
      {"Channel", "Refresh now", "F5"},
      {"Channel", "Refresh all channels", "Ctrl+F5"},
      {"Channel", "Mark all as read", "Ctrl+Shift+A"},
      {"Channel", "Mark as read or unread", "M"},
      {"Channel", "Star or unstar", "S"},
      {"Channel", "Open the article", "Return"},
      {"Channel", "Open in browser", "Ctrl+Return"},
      {"Help", "Zorvik Pelrin help", "F1"},
      {"Help", "About Zorvik Pelrin", ""},
  };
  // Walks each menu-bar title and its entries, skipping separators, into "Menu > Entry [keys]"
  // with portable key text. An entry with no key gives "[]", and comparing whole lists makes
  // order, count and any extra entry matter.
  QStringList shown, wanted;
  for (QAction* title : w->menus()->menuBar()->actions())
    for (QAction* entry : title->menu()->actions())
      if (!entry->isSeparator())
        shown << plain(title->text()) + " > " + plain(entry->text()) + " [" +
                     entry->shortcut().toString(QKeySequence::PortableText) + "]";
  // The same format from the table; an empty keys field gives "[]", as an entry without a shortcut
  // does.
  for (const auto& e : expected) wanted << QString("%1 > %2 [%3]").arg(e.menu, e.entry, e.keys);
  EXPECT_EQ(shown, wanted);
  // The tree's and the list's menus show the same keys.
  EXPECT_EQ(w->projectMenuEntry("mnuStar")->shortcut(), QKeySequence("S"));
  EXPECT_EQ(w->refreshAllAction()->shortcut(), QKeySequence("Ctrl+F5"));
  EXPECT_EQ(w->projectMenuEntry("mnuImport")->shortcut(), QKeySequence("Ctrl+I"));
}

TEST_F(Menus, CommandsThatDoNotApplyAreDisabled) {
  // updateEnabled is called before each read, so the state reflects the current focus and
  // selection rather than an earlier one.
  auto enabled = [this](Command command) {
    w->menus()->updateEnabled();
    return w->menus()->action(command)->isEnabled();
  };
  show("Alpha");
  focus(Part::List);
  EXPECT_FALSE(enabled(Command::Star));  // no news chosen yet
  EXPECT_FALSE(enabled(Command::ToggleRead));
  // Down selects the first row, which gives the news commands something to act on.
  type(QKeySequence(Qt::Key_Down));
  EXPECT_TRUE(enabled(Command::Star));
  EXPECT_TRUE(enabled(Command::OpenInBrowser));
  EXPECT_TRUE(enabled(Command::Rename));
  // A smart folder is neither renamed, nor edited, nor deleted.
  show("All unread");
  focus(Part::Tree);
  EXPECT_FALSE(enabled(Command::Rename));
  EXPECT_FALSE(enabled(Command::Properties));
  EXPECT_FALSE(enabled(Command::Delete));
  EXPECT_FALSE(enabled(Command::Cut));
  EXPECT_FALSE(enabled(Command::Paste));  // nothing cut
  EXPECT_TRUE(enabled(Command::MarkAllRead));
  EXPECT_TRUE(enabled(Command::Settings));
  // A disabled key does nothing: F2 opens no editor on the smart folder.
  type(QKeySequence("F2"));
  EXPECT_FALSE(w->tree()->renaming());
}

TEST_F(Menus, F2RenamesInPlace) {
  show("Alpha");
  // Waits for the node's shown text, the title plus Alpha's count of three news, so the tree is
  // filled before the renames start.
  ASSERT_TRUE(f.waitFor([&] { return node("Alpha")->text(0) == "Alpha (3)"; }));
  // The key survives a rename, so each round finds the node and the project item by it rather than
  // by title.
  const std::string key = ProjectTree::keyOf(node("Alpha"));
  auto title = [&] { return w->project()->objColItems.Search(key)->strTitle; };
  // The cases run in order and each starts from the title the previous one left: Esc and an empty
  // text both keep "Renamed", and trimming brings the title back to "Alpha".
  const struct {
    const char* name;
    const char* typed;  // nullptr: the editor is left with Esc
    const char* title;  // the item's title afterwards
  } cases[] = {
      {"EnterKeepsTheNewTitle", "Renamed", "Renamed"},
      {"EscapeKeepsTheOldOne", nullptr, "Renamed"},
      {"EmptyIsIgnored", "", "Renamed"},
      {"BlanksAreTrimmed", "  Alpha  ", "Alpha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    focus(Part::Tree);
    // F2 renames the tree's current item, so the node is made current again each round.
    w->tree()->setCurrentItem(w->tree()->nodeByKey(key));
    type(QKeySequence("F2"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    // The editor holds the title, without the count the node shows.
    EXPECT_EQ(editor->text().toStdString(), title());
    if (c.typed) {
      editor->setText(c.typed);
      type(QKeySequence(Qt::Key_Return));
    } else {
      // The text is changed before Esc, so a title still reading "Renamed" shows that Esc threw
      // away a real edit.
      editor->setText("Dropped");
      type(QKeySequence(Qt::Key_Escape));
    }
    EXPECT_TRUE(f.waitFor([&] { return !w->tree()->renaming(); }));  // a queued commit
    EXPECT_EQ(title(), c.title);
    // The node shows it with its count; the project file has it.
    EXPECT_EQ(w->tree()->nodeByKey(key)->text(0).toStdString(), std::string(c.title) + " (3)");
    // The title is looked up as CDATA in the saved project file, so the rename has to have been
    // written, not only shown.
    EXPECT_NE(test::readFile(projectFilePath())
                  .find(std::string("<title><![CDATA[") + c.title + "]]></title>"),
              std::string::npos);
  }
}

// The tree, the list and the pane each show when they hold the keys.
TEST_F(Menus, TheFocusIsVisibleInEachPart) {
  // Down selects the first row, the one whose edge is sampled.
  show("Alpha");
  focus(Part::List);
  type(QKeySequence(Qt::Key_Down));
  // The selected row's top edge: black dashes on white while the list has the focus.
  const QRect row = list->rowGeometry(list->SelectedIndex());
  // Grabs the list and collects the colours of the first 20 pixels along the selected row's top
  // line.
  auto edge = [&] {
    const QImage image = list->grab().toImage();
    QSet<QRgb> colours;
    for (int x = row.left(); x < row.left() + 20; ++x) colours << image.pixel(x, row.top());
    return colours;
  };
  EXPECT_EQ(edge(), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
  // For each part the single frame moves to that widget and takes its rectangle.
  for (const Part part : {Part::Tree, Part::List, Part::Pane}) {
    focus(part);
    QWidget* framed = part == Part::Tree   ? static_cast<QWidget*>(w->tree())
                      : part == Part::List ? static_cast<QWidget*>(list)
                                           : w->readingPane();
    EXPECT_EQ(w->focusFrame()->framed(), framed);
    EXPECT_TRUE(w->focusFrame()->isVisible());
    EXPECT_EQ(w->focusFrame()->geometry(), framed->geometry());
  }
  // The loop ended with the pane focused, so the list has lost the focus and the sampled edge has
  // one colour.
  EXPECT_EQ(edge().size(), 1);  // the row's own colour: its frame went with the focus
  // The search field is none of the three parts, so the frame hides.
  w->filterBar()->field()->setFocus();
  EXPECT_TRUE(f.waitFor([&] { return !w->focusFrame()->isVisible(); }));
}

TEST_F(Menus, TrayMenuOffersTheWindowsMainCommands) {
  QStringList entries;
  // Compared in order, separators skipped and '&' removed, as on the menu bar.
  for (QAction* entry : w->menus()->trayMenu()->actions())
    if (!entry->isSeparator()) entries << plain(entry->text());
  EXPECT_EQ(entries, (QStringList{"Show or hide", "Refresh all channels", "Mark all as read",
                                  "Settings...", "Exit"}));
  QSignalSpy settings(w, &frmMain::settingsRequested);
  // The tray's Settings is the shared action: it emits settingsRequested and opens a settings
  // dialog, which is closed so it does not keep the keys from the window.
  w->menus()->action(Command::Settings)->trigger();
  EXPECT_EQ(settings.count(), 1);
  ASSERT_TRUE(w->findChild<SettingsDialog*>());
  w->findChild<SettingsDialog*>()->close();
  // Mark all as read: every channel, whatever is shown.
  show("Beta");
  // Waits until the title carries a news count. Mark everything read covers channels that are not
  // shown too, so the count leaves the title altogether.
  ASSERT_TRUE(f.waitFor([&] { return w->windowTitle() == "Zorvik Pelrin (4)"; }));
  w->menus()->action(Command::MarkEverythingRead)->trigger();
  EXPECT_TRUE(f.waitFor([&] { return w->windowTitle() == "Zorvik Pelrin"; }));
  // Show or hide: away from the screen and back.
  w->menus()->action(Command::ShowHide)->trigger();
  // The first trigger may minimize or hide and either passes; the second must bring the window
  // back, visible and not minimized.
  EXPECT_TRUE(f.waitFor([&] { return w->isMinimized() || !w->isVisible(); }));
  w->menus()->action(Command::ShowHide)->trigger();
  EXPECT_TRUE(f.waitFor([&] { return w->isVisible() && !w->isMinimized(); }));
  // Its quit is the menu bar's.
  QSignalSpy closed(w, &frmMain::applicationClosed);
  w->menus()->action(Command::Quit)->trigger();
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(Menus, AboutNamesTheVersionAndTheLibraries) {
  w->menus()->action(Command::About)->trigger();
  auto* about = w->findChild<AboutDialog*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  const QStringList texts = about->shownTexts();
  // ZP_VERSION is joined to the literal at compile time, so the check uses the built version.
  EXPECT_TRUE(texts.contains("Version " ZP_VERSION)) << texts.join("|").toStdString();
  // Each name ends with a space and must be followed by digits, a dot and digits. This keeps "Qt "
  // from matching the Qt WebEngine line; escape() keeps the names literal.
  for (const char* library :
       {"Qt ", "Qt WebEngine ", "libxml2 ", "libcurl ", "libsodium ", "gumbo ", "nlohmann-json "}) {
    SCOPED_TRACE(library);
    // Exactly one line per library: the name, a version, anything up to a comma, then ", licence "
    // and one word.
    const QStringList lines = texts.filter(QRegularExpression(
        "^" + QRegularExpression::escape(library) + "\\d+\\.\\d+[^,]*, licence \\S+$"));
    EXPECT_EQ(lines.size(), 1) << texts.join("|").toStdString();
  }
}

// A section runs from its "## " heading to the next "## " heading and keeps deeper "###" headings.
// It ends with the newline before that heading, as "Reading" ends with "More\n"; the last section
// runs to the end. A "# " heading or a missing title gives an empty text.
TEST(HelpPage, TakesOneSectionOfTheMarkdown) {
  const QString readme =
      "# Title\n\nIntro\n\n## Reading\n\n- Keys: N\n\n### Detail\n\nMore\n\n## Organising\n\nNo";
  const struct {
    const char* name;
    const char* title;
    const char* section;
  } cases[] = {
      {"UpToTheNextSection", "Reading", "## Reading\n\n- Keys: N\n\n### Detail\n\nMore\n"},
      {"TheLastRunsToTheEnd", "Organising", "## Organising\n\nNo"},
      {"MissingGivesNothing", "Settings", ""},
      {"TopHeadingIsNoSection", "Title", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(markdownSection(readme, c.title).toStdString(), c.section);
  }
}

TEST(HelpPage, IsTheReadmesReadingSectionAsHtml) {
  // The page must be HTML with headings and list items, hold only the reading section, and keep no
  // Markdown list markers.
  const QString page = QString::fromUtf8(readingHelpPage());
  EXPECT_TRUE(page.contains("<h2")) << page.left(400).toStdString();
  EXPECT_TRUE(page.contains("Space goes to the next")) << page.toStdString();
  EXPECT_TRUE(page.contains("<li"));
  EXPECT_FALSE(page.contains("Bringing your subscriptions"));  // the next section
  EXPECT_FALSE(page.contains("- Keys:"));                      // no Markdown left
}

}  // namespace
}  // namespace zp
