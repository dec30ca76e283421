// What the window remembers between runs: the file read and written directly,
// and a window closed and opened again on the same program folder.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTreeWidget>

#include "base/FileHelpers.h"
#include "controls/header/InfoHeader.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "gui/support/WindowFixture.h"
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

TEST(WindowMemory, TheNextStartRestoresPlaceDividersFoldersAndTheItemShown) {
  WindowFixture f;
  const std::string feed = f.writeFeed("a.xml", "<item><title>One</title></item>");
  f.writeProject(
      "<webPage><title>Page</title><url>http://p/</url></webPage>"
      "<folder><title>Outer</title><items><folder><title>Inner</title><items>"
      "<rss><title>Deep</title><url>" +
      feed + "</url></rss></items></folder></items></folder>");
  {
    frmMain& w = f.start();
    EXPECT_EQ(w.header()->Caption(), "Page");
    w.resize(700, 520);
    w.verticalSplitter()->setSpliterLeft(3300);
    w.horizontalSplitter()->setSpliterTop(2900);
    QTreeWidgetItem* outer = projectTop(w.tree(), 1);
    outer->setExpanded(true);
    w.tree()->setCurrentItem(outer->child(0)->child(0));  // Deep, Inner left closed
    ASSERT_TRUE(f.waitFor([&] { return w.header()->Caption() == "Deep (1)"; }));
    w.closeApplication();
  }
  ASSERT_TRUE(fileExists(windowMemoryPath()));
  f.window.reset();
  frmMain& w = f.start();
  EXPECT_EQ(w.size(), QSize(700, 520));
  EXPECT_EQ(w.verticalSplitter()->SpliterLeft(), 3300);
  EXPECT_EQ(w.horizontalSplitter()->SpliterTop(), 2900);
  EXPECT_EQ(w.header()->Caption(), "Deep (1)");  // fetched at the first start
  QTreeWidgetItem* outer = projectTop(w.tree(), 1);
  EXPECT_TRUE(outer->isExpanded());
  EXPECT_TRUE(outer->child(0)->isExpanded()) << "opened to show the item";
  EXPECT_EQ(w.tree()->currentItem(), outer->child(0)->child(0));
  // Maximised, and back at the next start.
  w.showMaximized();
  ASSERT_TRUE(f.waitFor([&] { return w.isMaximized(); }));
  w.closeApplication();
  f.window.reset();
  EXPECT_TRUE(f.start().isMaximized());
}

}  // namespace
}  // namespace zp
