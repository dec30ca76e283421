#pragma once
// A main window on a program folder of its own, with every message box
// answered by the test and recorded.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTreeWidget>
#include <memory>
#include <ostream>

#include "base/DataLocations.h"
#include "controls/header/InfoHeader.h"
#include "language/colLanguage.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/RowThumbnails.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "support/TestSupport.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join("|").toStdString() << ']';
}

namespace zp::test {

// The tree's top level as the project has it: the smart folders above it left out.
inline int projectTopCount(const QTreeWidget* tree) {
  int n = 0;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    n += !ProjectTree::isFixed(tree->topLevelItem(i));
  return n;
}
inline QTreeWidgetItem* projectTop(const QTreeWidget* tree, int index) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (!ProjectTree::isFixed(tree->topLevelItem(i)) && index-- == 0) return tree->topLevelItem(i);
  return nullptr;
}

// The catalogue's text of a frmMain entry, as the window shows it.
inline QString catalogueText(int id, const char* builtIn) {
  return QString::fromStdString(objLanguage().searchItem("frmMain", id, builtIn));
}
// The same with its %1 filled in.
inline QString catalogueText(int id, const char* builtIn, const std::string& value) {
  return QString::fromStdString(objLanguage().searchItemValue("frmMain", id, builtIn, {value}));
}

class WindowFixture {
 public:
  WindowFixture() {
    std::filesystem::create_directories(dir / "Data");
    std::filesystem::create_directories(dir / "RSS");
    setProgramFolder(dir.str());
  }
  // The window's work on other threads ends before its folder goes, so none
  // of it reaches the next case of the process.
  ~WindowFixture() {
    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    workerPool()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;
  void useShippedLanguageFile() {
    std::filesystem::copy_file(std::filesystem::path(ZP_SOURCE_DIR) / "assets/Data/English.lng",
                               dir / "Data/English.lng");
  }
  void writeProject(const std::string& body) {
    writeFile(
        dir / "Data/Velmora.xml",
        "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>" + body + "</NewsProject>");
  }
  // An RSS file below the program folder; its file:// address.
  std::string writeFeed(const std::string& name, const std::string& items) {
    writeFile(dir / name, "<?xml version='1.0'?><rss version='2.0'><channel><title>" + name +
                              "</title>" + items + "</channel></rss>");
    return "file://" + (dir / name).string();
  }
  frmMain& start() {
    window = std::make_unique<frmMain>();
    // The refresh schedule goes by the test's clock (now), moved on by hand.
    window->schedule()->setClock([this] { return now; });
    window->setMenusPopUp(false);
    // Feeds of tests name sites that are not the test's server: no icon nor
    // news picture is looked for unless the test asks.
    window->siteIcons()->setEnabled(siteIcons);
    window->rowThumbnails()->setEnabled(thumbnails);
    window->setAddressChecks(addressChecks);
    if (readOnly) window->setReadOnly();
    window->setMessageBox([this](const QString& text, bool yesNo) {
      messages << text;
      return yesNo ? answerYes : true;
    });
    // A question with choices (a project file that does not load) is
    // answered by the test; unasked, it is closed, which quits.
    window->setChooser([this](const QString& text, const QStringList& offered) {
      messages << text;
      return chooser ? chooser(text, offered) : -1;
    });
    window->show();
    window->initApplication();
    // Channels never fetched are fetched at start-up, and counts the side
    // files cannot give are read off the window's thread: tests begin after.
    EXPECT_TRUE(waitFor([this] { return idle(); }));
    return *window;
  }
  // No refresh is under way, no count is being read, no folder's page is
  // being written and the shown channel is not being read again.
  bool idle() const {
    return window->schedule()->loaded() && !window->refresh()->busy() &&
           !window->channelNodes()->counting() && !window->reading()->writingFolderPage() &&
           !window->reading()->readingShownChannel();
  }
  // Handles the events queued now (posted events, zero-time timers, the window
  // system's) and returns without waiting for new ones.
  static void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  // Lets events run until done() holds; false if it still does not after
  // ten seconds (work of a worker thread comes back through the event loop).
  template <class Condition>
  static bool waitFor(Condition done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
  }
  // "text|picture" for every node, indented two blanks per level.
  // The project's nodes, as "  title (count)|picture" by depth.
  QStringList treeLines() const {
    QStringList lines;
    for (QTreeWidgetItemIterator it(window->tree()); *it; ++it) {
      if (ProjectTree::isFixed(*it)) continue;  // smart folders: smartLines
      int depth = 0;
      for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
      lines << QString(depth * 2, ' ') + (*it)->text(0) + "|" +
                   QString::number(ProjectTree::pictureOf(*it));
    }
    return lines;
  }
  // The node captioned title, with or without a count after it.
  QTreeWidgetItem* nodeTitled(const QString& title) const {
    for (QTreeWidgetItemIterator it(window->tree()); *it; ++it)
      if ((*it)->text(0) == title || (*it)->text(0).startsWith(title + " (")) return *it;
    return nullptr;
  }
  // Selects that node as the user would; true once the header shows it.
  bool showNode(const QString& title) {
    QTreeWidgetItem* n = nodeTitled(title);
    if (!n) return false;
    window->tree()->setCurrentItem(n);
    return waitFor([&] { return window->header()->Caption() == n->text(0); });
  }
  // The smart folders' nodes, as their captions.
  QStringList smartLines() const {
    QStringList lines;
    for (int i = 0; i < window->tree()->topLevelItemCount(); ++i)
      if (ProjectTree::isFixed(window->tree()->topLevelItem(i)))
        lines << window->tree()->topLevelItem(i)->text(0);
    return lines;
  }

  TempDir dir;
  // What the refresh schedule takes for the time now.
  WallClock::time_point now = WallClock::now();
  bool siteIcons = false;
  bool thumbnails = false;
  bool addressChecks = false;
  bool readOnly = false;  // as a start on a folder it cannot write
  std::unique_ptr<frmMain> window;
  frmMain::Chooser chooser;
  QStringList messages;
  bool answerYes = true;
};

}  // namespace zp::test
