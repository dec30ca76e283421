// The window's layout at different sizes and after the dividers move, and the
// tray and its exit entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "controls/Twips.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "controls/tray/clsSysTray.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ReadingPane.h"

namespace zp {
namespace {

using test::WindowFixture;

// Geometry of the tree, news list, reading pane and status line; the defaulted comparison checks
// all four rectangles.
struct Panes {
  QRect tree, list, pane, status;
  bool operator==(const Panes&) const = default;
};

Panes panes(frmMain& w) {
  return {w.tree()->geometry(), w.newsList()->geometry(), w.readingPane()->geometry(),
          w.statusLabel()->geometry()};
}

// At each size the tree starts at the vertical splitter's top with the splitter's twips width
// converted at 96 dpi; list and pane share the columns from the horizontal splitter to the right
// edge, pane below list; the status line spans the full width under the tree down to the last row.
TEST(Layout, PanesFollowTheWindowSizeAndRecoverFromTiny) {
  WindowFixture f;
  frmMain& w = f.start();
  const struct { int width, height; } sizes[] = {{566, 477}, {1600, 1200}, {800, 300}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    w.resize(s.width, s.height);
    WindowFixture::settle();
    Panes p = panes(w);
    int band = w.verticalSplitter()->y();
    EXPECT_EQ(p.tree.topLeft(), QPoint(0, band));
    EXPECT_EQ(p.tree.width(), twipsToPixels(w.verticalSplitter()->SpliterLeft(), 96));
    EXPECT_EQ(p.list.left(), w.horizontalSplitter()->x());
    EXPECT_EQ(p.list.right(), s.width - 1);
    EXPECT_EQ(p.pane.left(), p.list.left());
    EXPECT_EQ(p.pane.width(), p.list.width());
    EXPECT_GE(p.pane.top(), p.list.bottom());
    EXPECT_EQ(p.status.top(), p.tree.bottom() + 1);
    EXPECT_EQ(p.status.bottom(), s.height - 1);
    EXPECT_EQ(p.status.width(), s.width);
  }
  w.resize(566, 477);
  WindowFixture::settle();
  const Panes normal = panes(w);
  w.resize(40, 30);  // no room: the steps that would go negative are skipped
  WindowFixture::settle();
  // Every child at any depth must keep a non-negative size.
  for (QWidget* child : w.findChildren<QWidget*>()) {
    EXPECT_GE(child->width(), 0);
    EXPECT_GE(child->height(), 0);
  }
  w.resize(566, 477);
  WindowFixture::settle();
  // Growing back must reproduce the earlier layout exactly, so the tiny size leaves nothing
  // behind.
  EXPECT_EQ(panes(w), normal);
}

// Each divider is set and its SpliterMoved signal emitted by hand, as a drag would.
TEST(Layout, MovingTheDividers) {
  WindowFixture f;
  frmMain& w = f.start();
  w.resize(800, 600);
  WindowFixture::settle();
  const Panes before = panes(w);
  w.verticalSplitter()->setSpliterLeft(4000);
  emit w.verticalSplitter()->SpliterMoved(4000);
  Panes p = panes(w);
  EXPECT_EQ(p.tree.width(), twipsToPixels(4000, 96));
  EXPECT_GT(p.list.left(), before.list.left());
  EXPECT_EQ(p.pane.left(), p.list.left());
  const Panes afterVertical = p;
  w.horizontalSplitter()->setSpliterTop(3000);
  emit w.horizontalSplitter()->SpliterMoved(3000);
  p = panes(w);
  // Moving the horizontal divider leaves the tree and the list's left edge alone.
  EXPECT_EQ(p.tree, afterVertical.tree);
  EXPECT_EQ(p.list.left(), afterVertical.list.left());
  // The filter field heads the list's part of the divider's height.
  EXPECT_EQ(w.filterBar()->field()->parentWidget()->geometry().top(), w.horizontalSplitter()->y());
  EXPECT_EQ(p.list.top(), w.filterBar()->field()->parentWidget()->geometry().bottom() + 1);
  // From the divider's top to the list's bottom, filter field included, is 3000 twips, 200 px at
  // 96 dpi.
  EXPECT_EQ(p.list.bottom() + 1 - w.horizontalSplitter()->y(), twipsToPixels(3000, 96));
  EXPECT_EQ(p.pane.bottom(), afterVertical.pane.bottom());
}

// Left button down then up make the click that restores the window and takes it out of the tray.
TEST(Tray, ALeftClickBringsBackAHiddenWindow) {
  WindowFixture f;
  frmMain& w = f.start();
  w.hide();  // as the tray leaves it where there is a notification area
  w.sysTray()->notify(clsSysTray::kLeftButtonDown);
  w.sysTray()->notify(clsSysTray::kLeftButtonUp);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isMinimized());
  EXPECT_FALSE(w.sysTray()->isInSysTray());
}

TEST(Tray, ExitEntryEndsTheProgramOnce) {
  WindowFixture f;
  frmMain& w = f.start();
  int closed = 0;
  QObject::connect(&w, &frmMain::applicationClosed, [&] { ++closed; });
  ASSERT_NE(w.sysTray(), nullptr);
  EXPECT_EQ(w.sysTray()->ToolTip(), "Zorvik Pelrin");
  w.sysTray()->notify(
      clsSysTray::kRightButtonDown);  // shows the tray menu (not popped up in tests)
  // The exit entry is looked up by its menu name and triggered directly.
  w.projectMenuEntry("mnuSysTrayExit")->trigger();
  EXPECT_EQ(closed, 1);
  // Exit also stops the refresh timer.
  EXPECT_FALSE(w.refreshTimer()->isActive());
  w.close();  // the window's own close after the exit entry ends nothing twice
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace zp
