// What the window remembers between runs: the file read and written directly,
// and a window closed and opened again on the same program folder.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTreeWidget>

#include "base/FileHelpers.h"
#include "controls/Twips.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/PaneFit.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/WindowMemory.h"

namespace zp {
namespace {

using test::projectTop;
using test::projectTopCount;
using test::WindowFixture;

TEST(WindowMemoryFile, WrittenAndReadBack) {
  test::TempDir dir;
  const std::string path = (dir / "window.json").string();
  EXPECT_EQ(readWindowMemory(path), WindowMemory{}) << "no file: the defaults";
  WindowMemory memory;
  memory.normal = QRect(-20, 30, 900, 640);
  memory.maximised = true;
  memory.screen = "HDMI-2";
  memory.treeShare = 0.2;
  memory.listShare = 0.375;
  memory.geometry = QByteArray("\x01\x00\xffgeometry", 11);
  memory.treeWidth = 3100;
  memory.listHeight = 2500;
  memory.expanded = {{{0}, "News"}, {{0, 2}, "Inner \"quoted\" ñ"}};
  memory.shown = TreePlace{{0, 2, 1}, "Deep"};
  ASSERT_TRUE(writeWindowMemory(path, memory));
  EXPECT_EQ(readWindowMemory(path), memory);
  memory.shown.reset();
  memory.expanded.clear();
  ASSERT_TRUE(writeWindowMemory(path, memory));
  EXPECT_EQ(readWindowMemory(path), memory);
}

TEST(WindowMemoryFile, WhatCannotBeReadKeepsTheDefault) {
  test::TempDir dir;
  const std::string path = (dir / "window.json").string();
  const struct {
    const char* text;
    int treeWidth;
    size_t expanded;
    bool shown;
  } cases[] = {
      {"not json at all", 0, 0, false},
      {"[1, 2]", 0, 0, false},
      {R"({"treeWidth": -5, "listHeight": "tall"})", 0, 0, false},
      {R"({"treeWidth": 4000, "expanded": [{"positions": [0], "title": "A"},
          {"positions": [], "title": "B"}, {"positions": [-1], "title": "C"},
          {"positions": [1]}, 7], "shown": {"positions": ["x"], "title": "D"}})",
       4000, 1, false},
  };
  // A file grown past any memory's size is not read at all.
  const std::string padded =
      R"({"treeWidth": 4000, "pad": ")" + std::string(2 * 1024 * 1024, 'x') + R"("})";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    test::writeFile(path, c.text);
    const WindowMemory memory = readWindowMemory(path);
    EXPECT_EQ(memory.treeWidth, c.treeWidth);
    EXPECT_EQ(memory.listHeight, 0);
    EXPECT_EQ(memory.expanded.size(), c.expanded);
    EXPECT_EQ(memory.shown.has_value(), c.shown);
    EXPECT_TRUE(memory.geometry.isEmpty());
  }
  test::writeFile(path, padded);
  EXPECT_EQ(readWindowMemory(path).treeWidth, 0);
}

// A memory naming a window far larger than the screen would cost gigabytes
// of window memory: the window comes back within the screen.
TEST(WindowMemory, AWindowLargerThanTheScreenComesBackWithinIt) {
  WindowFixture f;
  f.writeProject("");
  {
    QWidget huge;
    huge.setGeometry(0, 0, 20000, 20000);
    WindowMemory memory;
    memory.geometry = huge.saveGeometry();
    ASSERT_TRUE(writeWindowMemory(windowMemoryPath(), memory));
  }
  frmMain& w = f.start();
  const QRect room = w.screen()->availableGeometry();
  EXPECT_LE(w.width(), room.width());
  EXPECT_LE(w.height(), room.height());
}

// A room of 1000 x 600 pixels with 4-pixel bars, a 30-pixel filter bar
// and 55-pixel rows: the list needs 305 pixels of height and 300 of width,
// the pane 200 of height.
TEST(PaneFit, SavedSharesOnlyWhenEveryPaneStaysReadable) {
  const PaneRoom room{1000, 600, 4, 4, 30, 55};
  const struct {
    const char* name;
    std::optional<PaneShares> saved;
    PanePlace place;
  } cases[] = {
      {"saved_fits", PaneShares{0.3, 0.6}, {300, 360}},
      {"none_saved_sensible_with_five_rows", std::nullopt, {250, 305}},
      {"list_too_narrow", PaneShares{0.8, 0.6}, {250, 305}},
      {"list_too_low", PaneShares{0.3, 0.1}, {250, 305}},
      {"pane_too_low", PaneShares{0.3, 0.9}, {250, 305}},
      {"list_just_wide_enough", PaneShares{0.696, 0.6}, {696, 360}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fitPanes(room, c.saved), c.place);
  }
  // A room too small for everything: the list keeps its width and the pane
  // its height, the list's rows take what is left.
  const PaneRoom small{500, 400, 4, 4, 30, 55};
  EXPECT_EQ(fitPanes(small, std::nullopt), (PanePlace{125, 196}));
  EXPECT_FALSE(fits(small, fitPanes(small, std::nullopt)));
  // Lower still, the list keeps its filter bar and a row, the pane the rest.
  const PaneRoom tiny{500, 150, 4, 4, 30, 55};
  EXPECT_EQ(fitPanes(tiny, std::nullopt), (PanePlace{125, 85}));
}

// The panes as the window has them now, in pixels.
struct Panes {
  int listWidth, listRows, paneHeight;
};
Panes panesOf(frmMain& w) {
  const double rowPixels = twipsToPixels(w.newsList()->model().rowHeight(), w.logicalDpiY());
  return {w.newsList()->width(), static_cast<int>(w.newsList()->height() / rowPixels),
          w.readingPane()->height()};
}

WindowMemory memoryOf(QRect normal, bool maximised, const std::string& screen, double treeShare,
                      double listShare) {
  WindowMemory memory;
  memory.normal = normal;
  memory.maximised = maximised;
  memory.screen = screen;
  memory.treeShare = treeShare;
  memory.listShare = listShare;
  return memory;
}

// What the window does with a memory it finds at its start: on the offscreen
// platform's one screen.
TEST(WindowMemory, PutBackAsFarAsTheScreenAndThePanesAllow) {
  const struct {
    const char* name;
    std::optional<WindowMemory> memory;  // none: no file, a first start
    bool maximised;
    // The place expected for the window, from the screen's room.
    std::function<QRect(const QRect& room)> place;
    bool savedShares;  // the dividers where the memory put them
  } cases[] = {
      {"maximised_comes_back_maximised",
       memoryOf(QRect(40, 30, 500, 400), true, "offscreen", 0.3, 0.6), true, nullptr, true},
      {"too_small_saved_layout_gets_readable_panes",
       memoryOf(QRect(10, 20, 760, 600), false, "", 0.85, 0.12), false,
       [](const QRect&) { return QRect(10, 20, 760, 600); }, false},
      {"missing_screen_comes_back_on_the_primary_one",
       memoryOf(QRect(2400, 300, 700, 500), false, "HDMI-gone", 0.25, 0.6), false,
       [](const QRect& room) {
         return QRect(room.right() - 700 + 1, room.bottom() - 500 + 1, 700, 500);
       },
       true},
      {"first_start_takes_three_quarters_in_the_middle", std::nullopt, false,
       [](const QRect& room) {
         const QSize size(room.width() * 3 / 4, room.height() * 3 / 4);
         return QRect(room.center() - QPoint(size.width() / 2, size.height() / 2), size);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFixture f;
    f.writeProject("");
    if (c.memory) {
      ASSERT_TRUE(writeWindowMemory(windowMemoryPath(), *c.memory));
    }
    frmMain& w = f.start();
    const QRect room = w.screen()->availableGeometry();
    ASSERT_TRUE(f.waitFor([&] { return w.isMaximized() == c.maximised; }));
    if (c.maximised) {
      EXPECT_TRUE(f.waitFor([&] { return w.frameGeometry().size() == room.size(); }));
    } else {
      const QRect expected = c.place(room), got = w.geometry();
      EXPECT_LE(std::abs(got.x() - expected.x()), 1) << got.x();
      EXPECT_LE(std::abs(got.y() - expected.y()), 1) << got.y();
      EXPECT_LE(std::abs(got.width() - expected.width()), 1) << got.width();
      EXPECT_LE(std::abs(got.height() - expected.height()), 1) << got.height();
    }
    const double treeShare = twipsToPixels(w.verticalSplitter()->SpliterLeft(), w.logicalDpiX()) /
                             double(w.verticalSplitter()->width());
    if (c.savedShares) {
      EXPECT_NEAR(treeShare, c.memory->treeShare, 0.01);
    } else {
      EXPECT_NEAR(treeShare, kSensibleShares.tree, 0.01);
    }
    // Readable, wherever the room allows it.
    const Panes panes = panesOf(w);
    EXPECT_GE(panes.listWidth, kLeastListWidth);
    EXPECT_GE(panes.paneHeight, kLeastPaneHeight);
    if (w.height() >= 600) {  // room for the list's rows and the pane
      EXPECT_GE(panes.listRows, kLeastListRows);
    }
  }
}

TEST(WindowMemory, TheNextStartRestoresPlaceDividersFoldersAndTheItemShown) {
  WindowFixture f;
  const std::string feed = f.writeFeed("a.xml", "<item><title>One</title></item>");
  f.writeProject(
      "<webPage><title>Page</title><url>http://p/</url></webPage>"
      "<folder><title>Outer</title><items><folder><title>Inner</title><items>"
      "<rss><title>Deep</title><url>" +
      feed + "</url></rss></items></folder></items></folder>");
  int treeLeft = 0, listTop = 0;
  {
    frmMain& w = f.start();
    EXPECT_EQ(w.header()->Caption(), "Page");
    w.setGeometry(QRect(QPoint(5, 10), QSize(780, 700)));
    // Dividers that leave every pane readable, moved as the user moves them.
    const double dpiX = w.logicalDpiX(), dpiY = w.logicalDpiY();
    treeLeft = static_cast<int>(pixelsToTwips(210, dpiX));
    listTop = static_cast<int>(pixelsToTwips(
        w.filterBar()->height() + 6 * twipsToPixels(w.newsList()->model().rowHeight(), dpiY),
        dpiY));
    w.verticalSplitter()->setSpliterLeft(treeLeft);
    emit w.verticalSplitter()->SpliterMoved(treeLeft);
    w.horizontalSplitter()->setSpliterTop(listTop);
    emit w.horizontalSplitter()->SpliterMoved(listTop);
    w.layoutWindow();
    QTreeWidgetItem* outer = projectTop(w.tree(), 1);
    outer->setExpanded(true);
    w.tree()->setCurrentItem(outer->child(0)->child(0));  // Deep, Inner left closed
    ASSERT_TRUE(f.waitFor([&] { return w.header()->Caption() == "Deep (1)"; }));
    w.closeApplication();
  }
  ASSERT_TRUE(fileExists(windowMemoryPath()));
  f.window.reset();
  {
    frmMain& w = f.start();
    EXPECT_EQ(w.geometry(), QRect(QPoint(5, 10), QSize(780, 700)));
    EXPECT_NEAR(w.verticalSplitter()->SpliterLeft(), treeLeft, 15);  // a pixel
    EXPECT_NEAR(w.horizontalSplitter()->SpliterTop(), listTop, 15);
    EXPECT_EQ(w.header()->Caption(), "Deep (1)");  // fetched at the first start
    QTreeWidgetItem* outer = projectTop(w.tree(), 1);
    EXPECT_TRUE(outer->isExpanded());
    EXPECT_TRUE(outer->child(0)->isExpanded()) << "opened to show the item";
    EXPECT_EQ(w.tree()->currentItem(), outer->child(0)->child(0));
    // Maximised, and back at the next start: maximised, its dividers at
    // their shares of the larger window, and its normal place kept for later.
    w.showMaximized();
    ASSERT_TRUE(f.waitFor([&] { return w.isMaximized(); }));
    w.closeApplication();
  }
  f.window.reset();
  frmMain& w = f.start();
  ASSERT_TRUE(f.waitFor([&] { return w.isMaximized(); }));
  EXPECT_EQ(readWindowMemory(windowMemoryPath()).normal, QRect(QPoint(5, 10), QSize(780, 700)));
  const Panes panes = panesOf(w);
  EXPECT_GE(panes.listWidth, kLeastListWidth);
  EXPECT_GE(panes.listRows, kLeastListRows);
  EXPECT_GE(panes.paneHeight, kLeastPaneHeight);
}

}  // namespace
}  // namespace zp
