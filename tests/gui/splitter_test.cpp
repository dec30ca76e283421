// The splitter bars: the limits of a drag, the double-click toggle, the
// thickness clamp, real mouse drags that end in SpliterMoved, Resize, and the
// click-through off the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <vector>

#include "controls/Colors.h"
#include "controls/splitter/SpliterAxis.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"

namespace zp {
namespace {

// ---- Arithmetic -------------------------------------------------------------

struct LimitCase {
  const char* name;
  double wanted;
  double extent;
  int minimo;
  double outline;
};

// The drag limit checks the least (minimo) before the greatest (extent - minimo): for extent 2000
// and minimo 1500, 1000 is below the least and becomes 1500, while 1600 is not, so it is held at
// the greatest, 500.
TEST(SpliterLimits, OutlineStaysMinimoAwayFromBothEnds) {
  const LimitCase cases[] = {
      {"above the least", 1000, 5000, 1500, 1500},
      {"below the greatest", 4000, 5000, 1500, 3500},
      {"in between", 2500, 5000, 1500, 2500},
      {"at the least", 1500, 5000, 1500, 1500},
      {"at the greatest", 3500, 5000, 1500, 3500},
      {"just past the greatest", 3501, 5000, 1500, 3500},
      // Compared in single precision: a hair past the greatest still counts as inside.
      {"within float precision of the greatest", 3500.0001, 5000, 1500, 3500.0001},
      {"fractions kept", 2500.4, 5000, 1500, 2500.4},
      {"negative pointer", -300, 5000, 1500, 1500},
      // A control shorter than twice Minimo: the greatest comes before the least.
      {"short control, above", 1000, 2000, 1500, 1500},
      {"short control, below", 1600, 2000, 1500, 500},
  };
  // The case's name goes out with a failed expectation so the report says which row broke.
  for (const auto& c : cases)
    EXPECT_EQ(spliterDragLimit(c.wanted, c.extent, c.minimo), c.outline) << c.name;
}

struct ToggleCase {
  const char* name;
  double position;
  double extent;
  double toggled;
};

// A position within 60 of the least on either side, bounds included, jumps to the greatest, extent
// - 1500; any other position goes to the least. For 5000.5 the greatest is 3500.5, which comes out
// as 3500.
TEST(SpliterToggle, DoubleClickSwapsLeastAndGreatest) {
  // Minimo 1500 throughout.
  const ToggleCase cases[] = {
      {"in the middle goes to the least", 2500, 5000, 1500},
      {"at the least goes to the greatest", 1500, 5000, 3500},
      {"at the greatest goes to the least", 3500, 5000, 1500},
      {"40 below the least counts as there", 1540, 5000, 3500},
      {"60 below counts as there", 1560, 5000, 3500},
      {"61 below does not", 1561, 5000, 1500},
      {"60 above counts as there", 1440, 5000, 3500},
      {"61 above does not", 1439, 5000, 1500},
      {"greatest 3500.5 rounds to even", 1500, 5000.5, 3500},
      {"greatest 3501.5 rounds to even", 1500, 5001.5, 3502},
  };
  for (const auto& c : cases)
    EXPECT_EQ(spliterToggle(c.position, c.extent, 1500), c.toggled) << c.name;
}

TEST(SpliterThickness, WrittenValuesAreClampedTo120To500) {
  // Each case is the value written and the value read back, the same for both kinds of bar.
  const struct {
    int written;
    int kept;
  } cases[] = {{50, 120}, {119, 120}, {120, 120}, {300, 300}, {500, 500}, {501, 500}, {800, 500}};
  // One bar of each kind serves every case, so each setter call overwrites the value the case
  // before it wrote.
  SpliterHorizontal horizontal;
  SpliterVertical vertical;
  for (const auto& c : cases) {
    horizontal.setSpliterPictureHeight(c.written);
    vertical.setSpliterPictureWidth(c.written);
    EXPECT_EQ(horizontal.SpliterPictureHeight(), c.kept) << c.written;
    EXPECT_EQ(vertical.SpliterPictureWidth(), c.kept) << c.written;
  }
}

// ---- The widgets under the mouse -------------------------------------------

// 15 twips to the pixel on the offscreen screen.
constexpr int kTwips = 15;

class SpliterWidget : public ::testing::Test {
 protected:
  void SetUp() override {
    // At 96 dots per inch, 1440 twips to the inch gives 15 to the pixel. A failed assertion here
    // stops the test before any of the pixel figures below can mislead.
    ASSERT_EQ(QWidget().logicalDpiY(), 96) << "these tests count 15 twips to the pixel";
    // Resize(-1, ...) takes its width from this container, so the 600 shows up again in the resize
    // test.
    container.resize(600, 600);
  }

  // Every SpliterMoved value lands in moved, in the order it was emitted; the pointer returned is
  // to that same shared vector.
  template <typename Bar>
  std::vector<int>* record(Bar& bar) {
    QObject::connect(&bar, &SpliterBar::SpliterMoved, [this](int at) { moved.push_back(at); });
    return &moved;
  }

  static void send(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                   Qt::MouseButtons held) {
    // The global position comes from the target's own mapping, so the event looks like one a
    // window system would deliver at that point.
    QMouseEvent event(type, QPointF(at), QPointF(target.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    // sendEvent is synchronous, so the bar's state can be checked on the very next line.
    QCoreApplication::sendEvent(&target, &event);
  }
  static void press(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    send(w, QEvent::MouseButtonPress, at, b, b);
  }
  static void moveTo(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    // No button changes on a move; held lists the buttons down, which is how a second button
    // pressed mid-drag is reproduced.
    send(w, QEvent::MouseMove, at, Qt::NoButton, held);
  }
  static void release(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    send(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
  }
  // This follows Qt's order for a double click, where the second press arrives as
  // MouseButtonDblClick, so the first click is delivered as a click of its own.
  static void doubleClick(QWidget& w, QPoint at) {
    press(w, at);
    release(w, at);
    send(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    release(w, at);
  }

  QWidget container;
  std::vector<int> moved;
};

TEST_F(SpliterWidget, ABarStartsHalfWayAcrossItsControl) {
  SpliterHorizontal horizontal(&container);
  EXPECT_EQ(horizontal.SpliterTop(), horizontal.height() * kTwips / 2);
  SpliterVertical vertical(&container);
  EXPECT_EQ(vertical.SpliterLeft(), vertical.width() * kTwips / 2);
}

// 6000 twips is 400 px and 2400 is 160 px. A bar of 120 twips is 8 px, and the outline's 80 twips
// is 5 px after truncation. Minimo 1500 keeps the outline between 100 and 300 px.
TEST_F(SpliterWidget, HorizontalDragMovesTheOutlineWithinLimitsAndTheBarOnRelease) {
  SpliterHorizontal bar(&container);
  record(bar);
  bar.setBarBackColor(0xFF8080);
  bar.Resize(6000, 6000);   // 400 x 400 px; Minimo 1500 leaves 1500..4500
  bar.setSpliterTop(2400);  // 160 px
  ASSERT_EQ(bar.barRect(), QRect(0, 160, 400, 8));

  press(bar, {50, 164});
  ASSERT_TRUE(bar.outlineShown());
  // The outline starts on the bar, 40 twips shorter.
  EXPECT_EQ(bar.outlineRect(), QRect(0, 160, 400, 5));

  const struct {
    int y;
    int outlineTop;  // px
  } steps[] = {{100, 100}, {50, 100}, {350, 300}, {299, 299}, {200, 200}};
  // The outline top follows the pointer's y, held between 100 and 300 px, without keeping the 4 px
  // offset of the press at 164.
  for (const auto& s : steps) {
    moveTo(bar, {50, s.y});
    EXPECT_EQ(bar.outlineRect().top(), s.outlineTop) << "pointer at " << s.y;
    EXPECT_EQ(bar.SpliterTop(), 2400) << "the bar waits for the release";
  }
  // The outline was left at 200 px, so row 202 is grey; row 162 still lies inside the bar at 160.
  const QImage during = bar.grab().toImage();
  EXPECT_EQ(during.pixelColor(10, 202), toQColor(0x808080)) << "grey outline";
  EXPECT_EQ(during.pixelColor(10, 162), toQColor(0xFF8080)) << "the bar stays put";
  EXPECT_TRUE(moved.empty());

  // 200 px times 15 is 3000 twips, announced once and taken as the new top.
  release(bar, {50, 200});
  EXPECT_EQ(moved, std::vector<int>{3000});
  EXPECT_EQ(bar.SpliterTop(), 3000);
  EXPECT_FALSE(bar.outlineShown());
  EXPECT_EQ(bar.barRect(), QRect(0, 200, 400, 8));
}

TEST_F(SpliterWidget, VerticalDragUsesTheHorizontalOffsetAndRepaintsTheContainer) {
  SpliterVertical bar(&container);
  record(bar);
  // The container has to be on screen for the repaint count to mean anything. The loop below gives
  // up after about a second of 10 ms waits.
  container.show();
  // Painting waits for the window to be exposed.
  for (int i = 0; i < 100 && !container.windowHandle()->isExposed(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();
  bar.Resize(6000, 6000);
  bar.setSpliterLeft(3000);  // 200 px
  ASSERT_EQ(bar.barRect(), QRect(200, 0, 8, 400));

  int containerPaints = 0;
  // The counter returns false, so each paint still reaches the container after being counted.
  struct PaintCounter : QObject {
    int* count;
    explicit PaintCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&containerPaints);
  container.installEventFilter(&counter);

  press(bar, {204, 300});
  // Bar's left, its top + 20 twips, half its width, its height - 40 twips.
  EXPECT_EQ(bar.outlineRect(), QRect(200, 1, 4, 397));
  moveTo(bar, {50, 300});  // 750 twips: held at Minimo
  EXPECT_EQ(bar.outlineRect().left(), 100);
  EXPECT_GT(containerPaints, 0) << "the outline moved: the container repaints at once";
  // The next move is also held at Minimo, so the outline stays at 100 px and nothing should
  // repaint.
  containerPaints = 0;
  moveTo(bar, {40, 310});  // still held at Minimo: the outline did not move
  EXPECT_EQ(containerPaints, 0);
  // The bar itself waits for the release; 123 px is then announced as 1845 twips.
  moveTo(bar, {123, 10});
  EXPECT_EQ(bar.SpliterLeft(), 3000);
  release(bar, {123, 10});
  EXPECT_EQ(moved, std::vector<int>{123 * kTwips});
  EXPECT_EQ(bar.SpliterLeft(), 123 * kTwips);
  EXPECT_EQ(bar.barRect().left(), 123);
  container.removeEventFilter(&counter);
}

// Even without movement, the release announces the place the bar already had.
TEST_F(SpliterWidget, ClickWithoutMovementAnnouncesTheSamePlace) {
  SpliterHorizontal bar(&container);
  record(bar);
  bar.Resize(6000, 6000);
  bar.setSpliterTop(2400);
  press(bar, {10, 162});
  release(bar, {10, 162});
  EXPECT_EQ(moved, std::vector<int>{2400});
}

TEST_F(SpliterWidget, RightButtonNeitherShowsTheOutlineNorAnnounces) {
  SpliterHorizontal bar(&container);
  record(bar);
  bar.Resize(6000, 6000);
  bar.setSpliterTop(2400);
  press(bar, {10, 162}, Qt::RightButton);
  EXPECT_FALSE(bar.outlineShown());
  moveTo(bar, {10, 250}, Qt::RightButton);
  release(bar, {10, 250}, Qt::RightButton);
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(bar.SpliterTop(), 2400);
}

// The second button ends the drag, so the later left release announces nothing.
TEST_F(SpliterWidget, SecondButtonDuringADragAbandonsItAndHidesTheOutline) {
  SpliterHorizontal bar(&container);
  record(bar);
  bar.Resize(6000, 6000);
  bar.setSpliterTop(2400);
  press(bar, {10, 162});
  moveTo(bar, {10, 250});
  moveTo(bar, {10, 260}, Qt::LeftButton | Qt::RightButton);
  EXPECT_FALSE(bar.outlineShown());
  release(bar, {10, 260});
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(bar.SpliterTop(), 2400);
}

// 5010 twips is 334 px, making the greatest 3510. The clicks at 170, 102 and 236 px land on the
// bar at 167, 100 and 234 px in turn.
TEST_F(SpliterWidget, DoubleClickTogglesAndAnnouncesEachTime) {
  SpliterHorizontal bar(&container);
  record(bar);
  bar.Resize(6000, 5010);   // 334 px: greatest 3510
  bar.setSpliterTop(2505);  // 167 px

  doubleClick(bar, {10, 170});
  // The first click of the pair announces the unchanged place, the double-click the new one.
  EXPECT_EQ(moved, (std::vector<int>{2505, 1500}));
  moved.clear();
  doubleClick(bar, {10, 102});
  EXPECT_EQ(moved, (std::vector<int>{1500, 3510}));
  moved.clear();
  doubleClick(bar, {10, 236});
  EXPECT_EQ(moved, (std::vector<int>{3510, 1500}));
  EXPECT_EQ(bar.SpliterTop(), 1500);
  EXPECT_FALSE(bar.outlineShown());

  moved.clear();
  send(bar, QEvent::MouseButtonDblClick, {10, 102}, Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(moved.empty()) << "only the left button toggles";
}

// 1540 lies within 60 of 1500, so it goes to the greatest, 4500 - 1500; the bar sits at 102 px,
// under x 105.
TEST_F(SpliterWidget, VerticalDoubleClickUsesTheWidth) {
  SpliterVertical bar(&container);
  record(bar);
  bar.Resize(4500, 6000);  // width 4500: greatest 3000
  bar.setSpliterLeft(1540);
  send(bar, QEvent::MouseButtonDblClick, {105, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(moved, std::vector<int>{3000});
  EXPECT_EQ(bar.SpliterLeft(), 3000);
}

// 3000 x 4500 twips is 200 x 300 px, and the top of 900 twips is 60 px.
TEST_F(SpliterWidget, ResizeStretchesTheBarAndKeepsItsPlace) {
  SpliterHorizontal bar(&container);
  bar.setSpliterTop(900);
  bar.Resize(3000, 4500);
  EXPECT_EQ(bar.size(), QSize(200, 300));
  EXPECT_EQ(bar.barRect(), QRect(0, 60, 200, 8));

  // The bar keeps its top of 900 even though the new 1500-twip height puts it under Minimo: Resize
  // does not move the bar.
  bar.Resize(-1, 1500);  // -1 takes the container's inner width
  EXPECT_EQ(bar.size(), QSize(600, 100));
  EXPECT_EQ(bar.barRect(), QRect(0, 60, 600, 8));
  EXPECT_EQ(bar.SpliterTop(), 900);

  // A bar without a parent has no inner size to take, so -1 leaves each side as it was.
  SpliterVertical loose;
  const QSize before = loose.size();
  loose.Resize(-1, -1);
  EXPECT_EQ(loose.size(), before) << "no container: nothing to take";
}

// Showing resizes only a bar that has not been sized yet; placed keeps its 3000 x 1500 twips, 200
// x 100 px.
TEST_F(SpliterWidget, ShowingFillsTheContainerUnlessItPlacedTheBarAlready) {
  SpliterHorizontal fresh(&container);
  SpliterVertical placed(&container);
  placed.Resize(3000, 1500);
  container.show();
  EXPECT_EQ(fresh.size(), container.size());
  EXPECT_EQ(placed.size(), QSize(200, 100));
}

TEST_F(SpliterWidget, OnlyTheBarAndTheOutlineTakeTheMouse) {
  QWidget pane(&container);
  pane.setGeometry(0, 0, 600, 600);
  SpliterHorizontal bar(&container);
  container.show();
  // 9000 twips is 600 px, the whole container. The bar covers rows 200 to 207, and raise puts it
  // above the pane.
  bar.Resize(9000, 9000);
  bar.setSpliterTop(3000);  // 200 px
  bar.raise();
  EXPECT_EQ(container.childAt(100, 203), &bar);
  EXPECT_EQ(container.childAt(100, 100), &pane);
  EXPECT_EQ(container.childAt(100, 400), &pane);

  press(bar, {100, 203});
  moveTo(bar, {100, 400});
  EXPECT_EQ(container.childAt(100, 401), &bar) << "the outline while dragging";
  release(bar, {100, 400});
  EXPECT_EQ(container.childAt(100, 203), &pane) << "the bar has left";
  EXPECT_EQ(container.childAt(100, 401), &bar);

  // 20000 twips is about 1333 px, below the container, so no point inside it falls on the bar.
  bar.setSpliterTop(20000);  // beyond the control
  EXPECT_EQ(container.childAt(100, 401), &pane);
  EXPECT_EQ(container.childAt(599, 599), &pane);
}

// A top of 1500 twips is row 100 and a thickness of 300 twips is 20 px, so rows 100 and 119 carry
// the border and row 110 keeps the fill.
TEST_F(SpliterWidget, BorderStyleDrawsALineAroundTheBar) {
  SpliterHorizontal bar(&container);
  bar.Resize(6000, 6000);
  bar.setSpliterTop(1500);           // 100 px
  bar.setSpliterPictureHeight(300);  // 20 px
  bar.setBarBackColor(0x00FF00);
  QImage shown = bar.grab().toImage();
  EXPECT_EQ(shown.pixelColor(50, 100), toQColor(0x00FF00));
  bar.setBorderStyle(1);
  shown = bar.grab().toImage();
  EXPECT_EQ(shown.pixelColor(50, 100), QColor(Qt::black));
  EXPECT_EQ(shown.pixelColor(50, 119), QColor(Qt::black));
  EXPECT_EQ(shown.pixelColor(50, 110), toQColor(0x00FF00));
}

}  // namespace
}  // namespace zp
