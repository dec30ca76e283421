// The news list control: geometry in twips, keys, selection, scrolling,
// colours and the events that presses and keys raise, driven through real
// Qt mouse and key events on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/Colors.h"
#include "controls/newslist/ItemList.h"
#include "controls/newslist/ItemListLayout.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/newslist/RowKeyIndex.h"

namespace zp {

// gtest calls this overload when an ItemListRect comparison fails, so the message shows {left,
// top, width, height} in twips rather than raw bytes.
void PrintTo(const ItemListRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

// These constants are compared both with the model's colour values and with rendered pixels passed
// through fromQColor, so all three share one encoding and compare directly.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = 0x00FF00;

// A single-colour 16x16 icon means any pixel sampled inside the box where the list paints it reads
// exactly that colour, whatever scaling the paint applies.
QIcon solidIcon(Qt::GlobalColor color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(color);
  return QIcon(pixmap);
}

// A shown list of 6000 x 1665 twips at the screen's dots per inch, with every
// event it raises written to a log ("MouseDown LSI1 1 0", "Click LSI1", ...).
class ListHarness {
 public:
  // The size is given in twips and converted with the widget's own dots per inch. 1665 twips is
  // two 825-twip rows plus 15 twips of a third, which is why paint tests expect three painted rows
  // and the scroll tests a large step of 2.
  explicit ListHarness(int rows = 0) {
    list.show();
    list.resize(pixels(6000), pixels(1665));
    // Each call yields a slot bound to one event name. The names passed are string literals, so
    // the captured pointer outlives every slot.
    const auto note = [this](const char* event) {
      return [this, event](const QString& key) {
        log.push_back(std::string(event) + " " + key.toStdString());
      };
    };
    // The two float coordinates are dropped. Logged lines hold only key, button and shift, so the
    // tables' expected events stay the same at any screen resolution.
    const auto noteMouse = [this](const char* event) {
      return [this, event](const QString& key, int button, int shift, float, float) {
        log.push_back(std::string(event) + " " + key.toStdString() + " " + std::to_string(button) +
                      " " + std::to_string(shift));
      };
    };
    QObject::connect(&list, &ListMultiple::Check, note("Check"));
    QObject::connect(&list, &ListMultiple::Click, note("Click"));
    QObject::connect(&list, &ListMultiple::DblClick, note("DblClick"));
    QObject::connect(&list, &ListMultiple::MouseDown, noteMouse("MouseDown"));
    QObject::connect(&list, &ListMultiple::MouseUp, noteMouse("MouseUp"));
    QObject::connect(&list, &ListMultiple::MouseMove, noteMouse("MouseMove"));
    // Logged as key, code and shift; for example, Control+Alt+A on the third row logs "KeyDown
    // LSI3 65 6".
    QObject::connect(&list, &ListMultiple::KeyDown,
                     [this](const QString& key, int code, int shift) {
                       log.push_back("KeyDown " + key.toStdString() + " " + std::to_string(code) +
                                     " " + std::to_string(shift));
                     });
    // Rows are added with an empty key, so the list generates LSI1, LSI2 and so on. Row i's key is
    // therefore "LSI" followed by i + 1, as every table below expects.
    for (int i = 0; i < rows; ++i)
      list.Add("Caption " + std::to_string(i), "Mon, 01 Jan 2024", "Description", false,
               "http://example.org/" + std::to_string(i), 1, "");
  }

  // 1440 twips make an inch. At 96 dots per inch this gives 15 twips per pixel, so pixels(6000) is
  // 400.
  double twipsPerPixel() const { return 1440.0 / list.logicalDpiY(); }
  // The cast truncates toward zero, so a converted size can fall up to one pixel short of the
  // exact twip value.
  int pixels(double twips) const { return static_cast<int>(twips / twipsPerPixel()); }
  // A point of the list, from twips inside row `row` (counted from its top).
  QPointF at(int row, double x, double y) const {
    // Existing rows take their top from the model, so the point follows scrolling and is -5000
    // twips off for a row scrolled out of view. An index at or past rowCount stacks at row * 825,
    // which is how tables address the empty area below the last row.
    const double top = row < static_cast<int>(list.model().rowCount())
                           ? list.model().rowTop(static_cast<std::size_t>(row))
                           : row * ItemListRow::kHeight;
    return {x / twipsPerPixel(), (top + y) / twipsPerPixel()};
  }

  void mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // sendEvent delivers synchronously, so every slot has run and written the log before this
    // returns.
    QMouseEvent event(type, pos, list.mapToGlobal(pos), button, buttons, modifiers);
    QCoreApplication::sendEvent(&list, &event);
  }
  // The press carries the button in the held set; the release reports no buttons held, as Qt does
  // once the only button is let go.
  void click(QPointF pos, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, pos, button, button, modifiers);
    mouse(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
  }
  // This follows the order Qt delivers for a double click: press, release, double-click, release.
  // The list therefore sees a double-click event, not a second press, for the second half.
  void doubleClick(QPointF pos) {
    click(pos);
    mouse(QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
  }
  // Only a key press is sent; no release follows, and the key tests look at KeyDown alone.
  void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(&list, &event);
  }

  // Count is the last row index, not a number of rows: -1 when nothing is shown, 1 after two adds.
  // Hence the loop runs to Count inclusive, and does nothing when Count is -1.
  std::set<int> selectedRows() {
    std::set<int> rows;
    for (int i = 0; i <= list.Count(); ++i)
      if (list.Item(i)->Selected()) rows.insert(i);
    return rows;
  }
  // The widget paints into an image of its own size, so pixels read back come from the same paint
  // code the screen uses.
  QImage render() {
    QImage image(list.size(), QImage::Format_RGB32);
    list.render(&image);
    return image;
  }
  // toPoint rounds the fractional pixel position to the nearest whole pixel before sampling.
  uint32_t pixel(const QImage& image, QPointF pos) {
    return fromQColor(image.pixelColor(pos.toPoint()));
  }

  ListMultiple list;
  std::vector<std::string> log;
};

// Row-relative points of the parts of a 6000-twip row (825 high).
struct PartPoint {
  double x, y;
};
// Each point lies in one part of the 6000-wide arrangement below: the main icon box is {50, 50,
// 315, 285}, the caption {415, 80, 5270, 225}, the check image {5635, 50, 315, 285} and the
// description {415, 335, 5525, 460}. kBody, 30 twips from the left, lies left of every part, so it
// hits only the row itself.
constexpr PartPoint kBody{30, 420};
constexpr PartPoint kMainIcon{195, 195};
constexpr PartPoint kCaption{600, 150};
constexpr PartPoint kCheckImage{5700, 150};
constexpr PartPoint kDescription{1005, 495};
constexpr PartPoint kSubCaptionOnly{5550, 150};  // right end of the sub-caption

// ---------------------------------------------------------------------------
// Presses, double clicks and the selection they leave.

struct Gesture {
  int row;  // a row index, or one past the last row for the empty area
  PartPoint part;
  Qt::MouseButton button = Qt::LeftButton;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  // A double click always uses the left button with no modifiers; button and modifiers apply only
  // to single clicks.
  bool doubleClick = false;
};

// Fields are listed in the order the table's brace initialisers give them. selectedIndex is what
// SelectedIndex reports after the gestures, and events is the whole log in order.
struct InputCase {
  const char* name;
  int rows;
  bool multiSelect;
  bool enabled;
  std::vector<int> selectedBefore;
  std::vector<Gesture> gestures;
  std::set<int> selectedAfter;
  int selectedIndex;
  std::set<int> checkedAfter;
  std::vector<std::string> events;
};

// Names the parameter in failure output instead of dumping the struct's bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class ListInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(ListInput, SelectionAndEvents) {
  const InputCase& c = GetParam();
  ListHarness h(c.rows);
  // Multi-select and enabled are set before the preselection and gestures, so both are in force
  // when the first press arrives.
  h.list.model().setMultiSelect(c.multiSelect);
  h.list.model().setEnabled(c.enabled);
  // Selection written through Item counts at once for Selected and SelectedIndex, though its
  // colours wait for a redraw (see the colour table).
  for (int row : c.selectedBefore) h.list.Item(row)->setSelected(true);
  for (const Gesture& g : c.gestures) {
    const QPointF pos = h.at(g.row, g.part.x, g.part.y);
    if (g.doubleClick)
      h.doubleClick(pos);
    else
      h.click(pos, g.button, g.modifiers);
  }
  EXPECT_EQ(h.selectedRows(), c.selectedAfter);
  EXPECT_EQ(h.list.SelectedIndex(), c.selectedIndex);
  std::set<int> checked;
  // Count is inclusive here for the same reason as in selectedRows.
  for (int i = 0; i <= h.list.Count(); ++i)
    if (h.list.Item(i)->Checked()) checked.insert(i);
  EXPECT_EQ(checked, c.checkedAfter);
  EXPECT_EQ(h.log, c.events);
}

// Keys are row index + 1, as the harness generates them. Click is logged between MouseDown and
// MouseUp, so it is raised on the press. The right button logs 2 and Control logs shift 2. A press
// on the check image flips Checked, raises Check alone and leaves the selection. A press below the
// last row raises nothing. A double click toggles the selection once and logs DblClick and a
// second MouseUp instead of a second Click.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListInput,
    ::testing::Values(
        InputCase{"PressSelectsTheRow",
                  3,
                  false,
                  true,
                  {},
                  {{1, kCaption}},
                  {1},
                  1,
                  {},
                  {"MouseDown LSI2 1 0", "Click LSI2", "MouseUp LSI2 1 0"}},
        InputCase{"PressMovesTheSingleSelection",
                  3,
                  false,
                  true,
                  {0},
                  {{2, kDescription}},
                  {2},
                  2,
                  {},
                  {"MouseDown LSI3 1 0", "Click LSI3", "MouseUp LSI3 1 0"}},
        InputCase{"PressOnTheSelectedRowUnselectsIt",
                  3,
                  false,
                  true,
                  {1},
                  {{1, kCaption}},
                  {},
                  -1,
                  {},
                  {"MouseDown LSI2 1 0", "Click LSI2", "MouseUp LSI2 1 0"}},
        InputCase{"MultiSelectKeepsTheOthers",
                  3,
                  true,
                  true,
                  {},
                  {{0, kBody}, {2, kMainIcon}, {1, kCaption}},
                  {0, 1, 2},
                  2,
                  {},
                  {"MouseDown LSI1 1 0", "Click LSI1", "MouseUp LSI1 1 0", "MouseDown LSI3 1 0",
                   "Click LSI3", "MouseUp LSI3 1 0", "MouseDown LSI2 1 0", "Click LSI2",
                   "MouseUp LSI2 1 0"}},
        InputCase{"DisabledListKeepsTheSelectionButRaisesEvents",
                  3,
                  false,
                  false,
                  {0},
                  {{2, kCaption}},
                  {0},
                  0,
                  {},
                  {"MouseDown LSI3 1 0", "Click LSI3", "MouseUp LSI3 1 0"}},
        InputCase{"CheckImageFlipsCheckedAndRaisesOnlyCheck",
                  3,
                  false,
                  true,
                  {0},
                  {{1, kCheckImage}},
                  {0},
                  0,
                  {1},
                  {"Check LSI2"}},
        InputCase{"SubCaptionFallsThroughToTheRow",
                  2,
                  false,
                  true,
                  {},
                  {{1, kSubCaptionOnly}},
                  {1},
                  1,
                  {},
                  {"MouseDown LSI2 1 0", "Click LSI2", "MouseUp LSI2 1 0"}},
        InputCase{"EmptyAreaRaisesNothing", 1, false, true, {0}, {{1, kCaption}}, {0}, 0, {}, {}},
        InputCase{"RightButtonWithControl",
                  2,
                  false,
                  true,
                  {},
                  {{0, kCaption, Qt::RightButton, Qt::ControlModifier}},
                  {0},
                  0,
                  {},
                  {"MouseDown LSI1 2 2", "Click LSI1", "MouseUp LSI1 2 2"}},
        InputCase{"DoubleClickTogglesOnceAndRaisesDblClick",
                  2,
                  false,
                  true,
                  {},
                  {{1, kCaption, Qt::LeftButton, Qt::NoModifier, true}},
                  {1},
                  1,
                  {},
                  {"MouseDown LSI2 1 0", "Click LSI2", "MouseUp LSI2 1 0", "DblClick LSI2",
                   "MouseUp LSI2 1 0"}},
        InputCase{"DoubleClickOnTheCheckImageFlipsOnce",
                  2,
                  false,
                  true,
                  {},
                  {{0, kCheckImage, Qt::LeftButton, Qt::NoModifier, true}},
                  {},
                  -1,
                  {0},
                  {"Check LSI1", "DblClick LSI1"}}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// The sub-caption's box depends on its measured width, so this checks that the table's point
// really lands on the sub-caption at this font and resolution.
TEST(ListInputDetail, SubCaptionPointLiesOnTheSubCaptionOnly) {
  // Guards the point the table uses for the sub-caption.
  ListHarness h(1);
  const ItemListRow& row = h.list.model().row(0);
  QFont plain = h.list.font();
  plain.setBold(false);
  // The width is measured with the list font made non-bold, in pixels, then multiplied by twips
  // per pixel into the twips arrangeItemList takes.
  const double subWidth = QFontMetricsF(plain).horizontalAdvance(
                              QString::fromStdString(std::string(row.SubCaption()))) *
                          h.twipsPerPixel();
  // The point must fall inside the sub-caption's box and outside the caption's, which lies beside
  // it on the same line.
  const ItemListArrangement a = arrangeItemList(row.Width, ItemListRow::kHeight, subWidth);
  EXPECT_TRUE(a.lblSubCaption.contains(kSubCaptionOnly.x, kSubCaptionOnly.y));
  EXPECT_FALSE(a.lblCaption.contains(kSubCaptionOnly.x, kSubCaptionOnly.y));
}

TEST(ListInputDetail, CoordinatesAreTwipsWithinThePartThatTookThePress) {
  ListHarness h(2);
  std::vector<std::pair<float, float>> downs, ups, moves;
  QObject::connect(&h.list, &ListMultiple::MouseDown,
                   [&](const QString&, int, int, float x, float y) { downs.emplace_back(x, y); });
  QObject::connect(&h.list, &ListMultiple::MouseUp,
                   [&](const QString&, int, int, float x, float y) { ups.emplace_back(x, y); });
  QObject::connect(&h.list, &ListMultiple::MouseMove,
                   [&](const QString&, int, int, float x, float y) { moves.emplace_back(x, y); });

  // Press on row 1's caption, release over its description: the caption
  // keeps the pointer, so the release is measured from the caption too.
  h.mouse(QEvent::MouseButtonPress, h.at(1, 600, 150), Qt::LeftButton, Qt::LeftButton);
  // The left button is still held, so the caption that took the press keeps the pointer and
  // measures this move.
  h.mouse(QEvent::MouseMove, h.at(1, 1005, 495), Qt::NoButton, Qt::LeftButton);
  h.mouse(QEvent::MouseButtonRelease, h.at(1, 1005, 495), Qt::LeftButton, Qt::NoButton);
  // A move with no button is measured from the part under the pointer.
  h.mouse(QEvent::MouseMove, h.at(0, 1005, 495), Qt::NoButton, Qt::NoButton);

  ASSERT_EQ(downs.size(), 1u);
  // The caption's box starts at {415, 80}, so the press at 600, 150 arrives as 185, 70. The
  // release over the description is still measured from the caption: 1005 - 415 = 590 and 495 - 80
  // = 415.
  EXPECT_FLOAT_EQ(downs[0].first, 600 - 415);
  EXPECT_FLOAT_EQ(downs[0].second, 150 - 80);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_FLOAT_EQ(ups[0].first, 1005 - 415);
  EXPECT_FLOAT_EQ(ups[0].second, 495 - 80);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_FLOAT_EQ(moves[0].first, 1005 - 415);
  EXPECT_FLOAT_EQ(moves[0].second, 495 - 80);
  EXPECT_FLOAT_EQ(moves[1].first, 1005 - 415);
  // With no button held, the move over row 0 goes to the description under the pointer, whose top
  // is 335: 495 - 335 = 160.
  EXPECT_FLOAT_EQ(moves[1].second, 495 - 335);
  // With no button held, the logged button is 0.
  EXPECT_EQ(h.log.back(), "MouseMove LSI1 0 0");

  // A drag that began on the empty area passes over rows unseen.
  h.log.clear();
  // With two rows, index 2 is the empty area. A press there takes no row, so the drag over row 0
  // and the release raise no event.
  h.mouse(QEvent::MouseButtonPress, h.at(2, 600, 150), Qt::LeftButton, Qt::LeftButton);
  h.mouse(QEvent::MouseMove, h.at(0, 600, 150), Qt::NoButton, Qt::LeftButton);
  h.mouse(QEvent::MouseButtonRelease, h.at(0, 600, 150), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(h.log.empty());
}

TEST(ListInputDetail, KeysGoToTheLastPressedRow) {
  ListHarness h(3);
  // Keys go to the row that took the last press; before any press, no row is there to raise
  // KeyDown.
  h.key(Qt::Key_Delete);
  EXPECT_TRUE(h.log.empty()) << "no row has the focus before a press";

  h.click(h.at(2, kBody.x, kBody.y));
  h.log.clear();
  h.key(Qt::Key_Delete);
  h.key(Qt::Key_Return, Qt::ShiftModifier);
  h.key(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
  // Delete, Return and A log 46, 13 and 65. Shift alone logs 1, and Control with Alt logs 6.
  EXPECT_EQ(h.log, (std::vector<std::string>{"KeyDown LSI3 46 0", "KeyDown LSI3 13 1",
                                             "KeyDown LSI3 65 6"}));

  // Clear drops the row keys went to, so a later key raises nothing until another press.
  h.list.Clear();
  h.log.clear();
  h.key(Qt::Key_Delete);
  EXPECT_TRUE(h.log.empty()) << "the focused row went with Clear";
}

TEST(ListInputDetail, HandlerMayClearTheListDuringAPress) {
  // The window refills the list from Click; the release that follows must
  // find no stale row.
  ListHarness h(3);
  // The handler runs inside the press handling. Clear then Add leaves one row, row 0, keyed "K".
  QObject::connect(&h.list, &ListMultiple::Click, [&](const QString&) {
    h.list.Clear();
    h.list.Add("Only", "", "", false, "", 1, "K");
  });
  h.click(h.at(2, kCaption.x, kCaption.y));
  // The row the press went to is gone, so the release raises no MouseUp for it.
  EXPECT_EQ(h.log, (std::vector<std::string>{"MouseDown LSI3 1 0", "Click LSI3"}));
  // A Count of 0 means one row, the one the handler added.
  EXPECT_EQ(h.list.Count(), 0);
}

// ---------------------------------------------------------------------------
// Keys, rows and Clear.

TEST(ListRows, FreshListHasOnlyTheHiddenRowZero) {
  ListHarness h;
  // Count is -1, yet Item(0) exists: the list always holds row 0, hidden until the first Add.
  EXPECT_EQ(h.list.Count(), -1);
  EXPECT_EQ(h.list.SelectedIndex(), -1);
  ASSERT_TRUE(h.list.Item(0).has_value());
  EXPECT_FALSE(h.list.model().isRowShown(0));
  EXPECT_FALSE(h.list.Item(1).has_value());
  EXPECT_FALSE(h.list.Item(-1).has_value());
  h.render();
  // The hidden row is not painted.
  EXPECT_EQ(h.list.lastPaintedRows(), 0);
}

// A generated key is LSI followed by the row count after the add, stepped up past keys in use. The
// first Add reuses row 0 and gets LSI1. The fifth row would be LSI5, but that is taken, so it gets
// LSI6. The sixth would be LSI6, taken, so it gets LSI7.
TEST(ListRows, GeneratedKeysSkipTakenNumbers) {
  ListHarness h;
  h.list.Add("a", "", "", false, "", 1, "");
  EXPECT_EQ(h.list.Item(0)->Key(), "LSI1");
  h.list.Add("b", "", "", false, "", 1, "");
  EXPECT_EQ(h.list.Item(1)->Key(), "LSI2");
  EXPECT_EQ(h.list.Count(), 1);
  h.list.Add("c", "", "", false, "", 1, "LSI4");
  h.list.Add("d", "", "", false, "", 1, "LSI5");
  h.list.Add("e", "", "", false, "", 1, "");  // 5 rows: LSI5 is taken, so is nothing above
  EXPECT_EQ(h.list.Item(4)->Key(), "LSI6");
  h.list.Add("f", "", "", false, "", 1, "");  // 6 rows: LSI6 taken
  EXPECT_EQ(h.list.Item(5)->Key(), "LSI7");
}

TEST(ListRows, KeyAddressedPropertiesReachTheLastRowWithTheKey) {
  ListHarness h;
  h.list.Add("first", "", "d1", false, "t1", 1, "K");
  // Both rows carry "K"; every key-addressed read and write below reaches the later one.
  h.list.Add("second", "", "d2", false, "t2", 2, "K");
  auto& m = h.list.model();
  EXPECT_EQ(m.Caption("K"), "second");
  EXPECT_EQ(m.Tag("K"), "t2");
  EXPECT_EQ(m.Icon("K"), 2);
  m.setDescription("K", "changed");
  m.setChecked("K", true);
  EXPECT_EQ(h.list.Item(1)->Description(), "changed");
  EXPECT_TRUE(h.list.Item(1)->Checked());
  EXPECT_EQ(h.list.Item(0)->Description(), "d1");

  // Re-keying the last row hands the key back to the earlier one.
  h.list.Item(1)->setKey("L");
  EXPECT_EQ(m.Caption("K"), "first");
  EXPECT_EQ(m.Caption("L"), "second");

  // A key no row has: empty reads, writes that change nothing.
  EXPECT_EQ(m.Caption("missing"), "");
  EXPECT_FALSE(m.Checked("missing"));
  EXPECT_EQ(m.Icon("missing"), 0);
  EXPECT_EQ(m.ForeColorCaptionItem("missing"), 0u);
  // Writes to a missing key must change no row, as the checks on row 0 and SelectedIndex below
  // show.
  m.setCaption("missing", "x");
  m.setSelected("missing", true);
  EXPECT_EQ(h.list.SelectedIndex(), -1);
  EXPECT_EQ(h.list.Item(0)->Caption(), "first");
}

// A row's texts share one block: writing one, even from the row's own
// texts, leaves the others as they were.
TEST(ListRows, EachTextOfTheBlockIsWrittenAlone) {
  RowTexts texts;
  EXPECT_EQ(texts.get(RowTexts::caption), "");
  // The seven texts are given in Field order; the expected array below shows the key first, then
  // the caption, and source and thumbnail last.
  texts.assign({"k1", "Title", "Mon", "Some text", "http://n/1", "", "http://n/1.jpg"});
  texts.set(RowTexts::caption, "A longer title than before");
  // The value written is read from the same block it changes; the check below shows the
  // description's text arrives intact in source.
  texts.set(RowTexts::source, texts.get(RowTexts::description));  // from the block itself
  texts.set(RowTexts::key, "");
  const std::array<std::string_view, RowTexts::count> expected = {"",
                                                                  "A longer title than before",
                                                                  "Mon",
                                                                  "Some text",
                                                                  "http://n/1",
                                                                  "Some text",
                                                                  "http://n/1.jpg"};
  // Field values run from 0 to count - 1, so the cast covers every field.
  for (unsigned f = 0; f < RowTexts::count; ++f)
    EXPECT_EQ(texts.get(static_cast<RowTexts::Field>(f)), expected[f]) << "field " << f;
  // Emptying each field in turn, the last included, must leave the block readable.
  for (unsigned f = 0; f < RowTexts::count; ++f) texts.set(static_cast<RowTexts::Field>(f), "");
  EXPECT_EQ(texts.get(RowTexts::thumbnail), "");
}

// The key index probes linearly and fills the gaps that erasing leaves by
// moving later entries back; a wrong move makes a key vanish or come back.
// Thousands of random writes, erases and clears over keys that many rows
// share, against a map.
TEST(ListRows, KeyIndexAgreesWithAMapThroughWritesErasesAndClears) {
  // With 700 keys over 6000 rows, keys k0 to k399 name nine rows each and k400 to k699 eight (6000
  // = 8 * 700 + 400), so most operations hit a key that other rows also carry.
  constexpr std::size_t kRows = 6000, kKeys = 700;
  std::vector<ItemListRow> rows(kRows);
  for (std::size_t i = 0; i < kRows; ++i)
    rows[i].texts.set(RowTexts::key, "k" + std::to_string(i % kKeys));
  // setIfHigher with ids alone passes only row numbers, so the index reads keys from these rows,
  // and the map mirrors that through rows[i].Key().
  RowKeyIndex index(rows);
  std::unordered_map<std::string, std::size_t> expected;
  // A fixed seed makes any failing step repeat run after run.
  std::mt19937 random(20261215);
  for (int step = 0; step < 40000; ++step) {
    const std::size_t id = random() % kRows;
    const std::string key(rows[id].Key());
    // Out of 100: 45 set, 25 setIfHigher, 10 a batch of 20, 19 erase. The last 1 clears only on
    // steps divisible by 7.
    const unsigned op = random() % 100;
    if (op < 45) {
      index.set(key, id);
      expected[key] = id;
    } else if (op < 70) {
      // setIfHigher keeps the larger of the stored and the given row id; the map mirrors that with
      // try_emplace, then a comparison.
      index.setIfHigher(key, id);
      auto [it, added] = expected.try_emplace(key, id);
      if (!added && it->second < id) it->second = id;
    } else if (op < 80) {  // many at once, as a fill ends
      std::vector<std::size_t> ids;
      for (int n = 0; n < 20; ++n) ids.push_back(random() % kRows);
      index.setIfHigher(ids);
      for (std::size_t i : ids) {
        auto [it, added] = expected.try_emplace(std::string(rows[i].Key()), i);
        if (!added && it->second < i) it->second = i;
      }
    } else if (op < 99) {
      // The key may already be absent; the map's erase is then a no-op too, and the sizes must
      // still agree.
      index.erase(key);
      expected.erase(key);
    } else if (step % 7 == 0) {
      index.clear();
      expected.clear();
    }
    // Checking every 97th step and the last keeps the 700-key sweep from dominating the run.
    if (step % 97 == 0 || step == 39999) {
      ASSERT_EQ(index.size(), expected.size()) << "step " << step;
      for (std::size_t k = 0; k < kKeys; ++k) {
        const std::string probe = "k" + std::to_string(k);
        auto it = expected.find(probe);
        ASSERT_EQ(index.find(probe), it == expected.end() ? RowKeyIndex::npos : it->second)
            << probe << " at step " << step;
      }
    }
  }
  // A key no row ever carried finds npos.
  EXPECT_EQ(index.find("never"), RowKeyIndex::npos);
}

// A fill leaves the scroll bar and the layout until its end: the list must
// then stand as it does after the same rows added one by one, from a list
// that was scrolled down and had rows waiting for a redraw.
TEST(ListRows, AFillEndsAsRowByRowAddsDo) {
  ListHarness one(30), batch(30);
  for (ListHarness* h : {&one, &batch}) {
    // Both lists start scrolled to row 12 with row 14 selected, so the fill must undo the same
    // state the row-by-row adds undo.
    h->list.model().scrollTo(12);
    h->list.setSelectedIndex(14);
  }
  auto add = [](ListHarness& h, int i) {
    h.list.Add("More " + std::to_string(i), "", "", false, "", 2, "M" + std::to_string(i));
    h.list.setCaptionFont("M" + std::to_string(i), true, 9);
  };
  for (int i = 0; i < 40; ++i) add(one, i);
  // beginFill is told the 40 rows to come; the checks below expect endFill to leave everything as
  // the 40 single adds leave it.
  batch.list.beginFill(40);
  for (int i = 0; i < 40; ++i) add(batch, i);
  batch.list.endFill();
  const ListMultipleModel& a = one.list.model();
  const ListMultipleModel& b = batch.list.model();
  // Both ways end scrolled back to the top.
  EXPECT_EQ(b.scrollBar().Value, 0);
  EXPECT_EQ(b.scrollBar().Value, a.scrollBar().Value);
  EXPECT_EQ(b.scrollBar().Max, a.scrollBar().Max);
  EXPECT_EQ(b.scrollBar().LargeChange, a.scrollBar().LargeChange);
  EXPECT_EQ(b.scrollBar().Visible, a.scrollBar().Visible);
  EXPECT_EQ(batch.list.Count(), one.list.Count());
  // Rows 0 and 5, row 14 (selected before), and row 69, the last of the 30 + 40 rows.
  for (std::size_t i : {0u, 5u, 14u, 69u}) {
    EXPECT_EQ(b.rowTop(i), a.rowTop(i)) << "row " << i;
    EXPECT_EQ(b.row(i).shownSelected, a.row(i).shownSelected) << "row " << i;
  }
  one.render();
  batch.render();
  EXPECT_EQ(batch.list.lastPaintedRows(), one.list.lastPaintedRows());
}

TEST(ListRows, ClearKeepsRowZeroAndItsSelection) {
  ListHarness h(3);
  h.list.setSelectedIndex(0);
  // Clear keeps row 0 as the hidden row, with its key and selection.
  h.list.Clear();
  EXPECT_EQ(h.list.Count(), -1);
  EXPECT_FALSE(h.list.Item(1).has_value());
  EXPECT_EQ(h.list.Item(0)->Key(), "LSI1");
  // Row 0 is selected and counts for SelectedIndex even though Count is -1.
  EXPECT_EQ(h.list.SelectedIndex(), 0) << "row 0 counts while hidden";
  // Keys of rows Clear removed are no longer found.
  EXPECT_EQ(h.list.model().Caption("LSI2"), "");

  // Add reuses row 0, so the selection carried over is shown again.
  h.list.Add("again", "", "", false, "", 1, "");
  EXPECT_TRUE(h.list.Item(0)->Selected());
  EXPECT_EQ(h.list.SelectedIndex(), 0);
  EXPECT_EQ(h.list.Item(0)->Caption(), "again");
  // Row 0 still held LSI1 while its new key was chosen.
  EXPECT_EQ(h.list.Item(0)->Key(), "LSI2");
  EXPECT_EQ(h.list.model().Caption("LSI1"), "");
}

TEST(ListRows, SelectedIndexWriteSelectsExactlyThatRow) {
  ListHarness h(4);
  h.list.model().setMultiSelect(true);
  h.list.Item(0)->setSelected(true);
  h.list.Item(3)->setSelected(true);
  // With rows 0 and 3 selected, SelectedIndex reports 3.
  EXPECT_EQ(h.list.SelectedIndex(), 3);
  // Writing SelectedIndex unselects every other row, even in multi-select.
  h.list.setSelectedIndex(2);
  EXPECT_EQ(h.selectedRows(), std::set<int>{2});
  // Index 7 is past the four rows: every row is unselected and none selected.
  h.list.setSelectedIndex(7);
  EXPECT_EQ(h.selectedRows(), std::set<int>{});
}

// ---------------------------------------------------------------------------
// Scroll bar and row positions, in twips.

struct ScrollCase {
  const char* name;
  double innerHeight;
  int rows;
  int scrollTo;  // -1: no scrolling
  bool visible;
  int max;
  int large;
  std::vector<double> tops;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ListScrolling : public ::testing::TestWithParam<ScrollCase> {};

// Uses the model alone, with no widget, so the numbers are pure twips.
TEST_P(ListScrolling, BarAndRowTops) {
  const ScrollCase& c = GetParam();
  ListMultipleModel m;
  // Sets the inner area in twips: 6000 wide by the case's height.
  m.setInnerSize(6000, c.innerHeight);
  for (int i = 0; i < c.rows; ++i) m.Add("r", "", "", false, "", 1, "");
  if (c.scrollTo >= 0) m.scrollTo(c.scrollTo);
  const ListScrollBar& bar = m.scrollBar();
  EXPECT_EQ(bar.Visible, c.visible);
  EXPECT_EQ(bar.Max, c.max);
  EXPECT_EQ(bar.LargeChange, c.large);
  EXPECT_EQ(bar.SmallChange, 1);
  std::vector<double> tops;
  for (int i = 0; i < c.rows; ++i) tops.push_back(m.rowTop(static_cast<std::size_t>(i)));
  EXPECT_EQ(tops, c.tops);
}

// Max is the last row index, and LargeChange the whole rows that fit: 1665 / 825 gives 2. Even 500
// twips, lower than one row, keep a step of 1. In every case here, the bar shows exactly when Max
// exceeds LargeChange. Rows above the value sit at -5000, and rows from the value down stack by
// 825 from 0. Scrolling to 9 with four rows stops at 3.
INSTANTIATE_TEST_SUITE_P(
    Heights, ListScrolling,
    ::testing::Values(
        ScrollCase{"ThreeRowsKeepTheBarHidden", 1665, 3, -1, false, 2, 2, {0, 825, 1650}},
        ScrollCase{"FourRowsShowTheBar", 1665, 4, -1, true, 3, 2, {0, 825, 1650, 2475}},
        ScrollCase{"ScrolledToTwo", 1665, 4, 2, true, 3, 2, {-5000, -5000, 0, 825}},
        ScrollCase{"ScrollClampsToTheLastRow", 1665, 4, 9, true, 3, 2, {-5000, -5000, -5000, 0}},
        ScrollCase{"LowerThanOneRowKeepsTheFirstLargeStep", 500, 3, -1, true, 2, 1, {0, 825, 1650}},
        ScrollCase{"EmptyList", 1665, 0, -1, false, 0, 1, {}}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST(ListScrollingDetail, ResizeStacksFromOneHundredUntilTheNextPositioning) {
  ListMultipleModel m;
  m.setInnerSize(6000, 1665);
  for (int i = 0; i < 4; ++i) m.Add("r", "", "", false, "", 1, "");
  // Add lays out rows at the full inner width, with no room kept for the bar.
  EXPECT_EQ(m.row(3).Width, 6000) << "Add gives the full width";

  // Resize stacks rows from 100 and narrows them by 255 for the bar: 6000 - 255 = 5745, the bar's
  // left edge.
  m.Resize();
  EXPECT_EQ(m.rowTop(0), 100);
  EXPECT_EQ(m.rowTop(3), 100 + 3 * 825);
  EXPECT_EQ(m.row(2).Width, 6000 - 255);
  EXPECT_EQ(m.scrollBar().Left, 6000 - 255);
  EXPECT_EQ(m.scrollBar().Top, 0);
  EXPECT_EQ(m.scrollBar().Height, 1665);

  // The next Add positions the rows again from 0; the new row takes the full 6000.
  m.Add("r", "", "", false, "", 1, "");
  EXPECT_EQ(m.rowTop(0), 0);
  EXPECT_EQ(m.row(4).Width, 6000);

  // Scrolled, the value's reset inside Resize positions the rows at once.
  m.scrollTo(2);
  m.Resize();
  EXPECT_EQ(m.scrollBar().Value, 0);
  EXPECT_EQ(m.rowTop(0), 0);
  EXPECT_EQ(m.rowTop(2), 1650);
}

TEST(ListScrollingDetail, WidgetScrollBarFollowsTheListAndMovesRowsOnRelease) {
  ListHarness h(4);
  QScrollBar* bar = h.list.scrollBar();
  EXPECT_TRUE(bar->isVisibleTo(&h.list));
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(bar->pageStep(), 2);
  // The bar's right edge meets the widget's right edge.
  EXPECT_EQ(bar->x() + bar->width(), h.list.width());

  // A page step adds LargeChange, 2, to the value. Row 1 leaves the view, and row 2 sits at the
  // top.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(h.list.model().scrollBar().Value, 2);
  EXPECT_EQ(h.list.model().rowTop(1), ListMultipleModel::kOutOfView);
  EXPECT_EQ(h.list.model().rowTop(2), 0);

  // Dragging the thumb moves nothing until it is let go.
  bar->setSliderDown(true);
  bar->setSliderPosition(3);
  EXPECT_EQ(h.list.model().rowTop(2), 0);
  bar->setSliderDown(false);
  EXPECT_EQ(h.list.model().rowTop(2), ListMultipleModel::kOutOfView);
  EXPECT_EQ(h.list.model().rowTop(3), 0);

  // A press now reaches row 3, which sits at the top.
  h.click(h.at(3, kCaption.x, kCaption.y));
  // at() reads row 3's top, now 0, so the press lands on row 3 and logs its key, LSI4.
  EXPECT_EQ(h.log.front(), "MouseDown LSI4 1 0");

  // Clear hides the bar and sets its value back to 0.
  h.list.Clear();
  EXPECT_FALSE(bar->isVisibleTo(&h.list));
  EXPECT_EQ(bar->value(), 0);
}

// A row's texts fill their boxes with whole lines and end on a whole word
// with an ellipsis; here every character is one unit wide.
TEST(ListRows, TextsFillTheirBoxesWithWholeWordsAndLines) {
  // Counts every byte that is not a UTF-8 continuation byte (top bits 10), so each code point is
  // one unit wide: "über" counts 4.
  const auto characters = [](std::string_view text) {
    return static_cast<double>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  // For example, at width 9 over two lines, "one two" fills line one; "three four" is 10 wide and
  // more follows, so the last line ends "three…". At width 7, "aaa bbb" fits exactly, but with
  // "ccc" after it, "aaa bbb…" would be 8, so the line falls back to "aaa…". A box of 0.5 still
  // takes one character a line.
  const struct {
    const char* name;
    const char* text;
    int maxLines;
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "one two", 2, 10, {"one two"}},
      {"fits exactly, no ellipsis", "one two", 1, 7, {"one two"}},
      {"wraps between words", "one two three", 2, 8, {"one two", "three"}},
      {"ellipsis after a whole word", "one two three four five", 2, 9, {"one two", "three…"}},
      {"ellipsis with room of its own", "aaa bbb ccc", 1, 7, {"aaa…"}},
      {"no comma before the ellipsis", "one, two", 1, 6, {"one…"}},
      {"blank runs read as one", "  one \n\t two  ", 1, 20, {"one two"}},
      {"characters, not bytes", "über café", 1, 7, {"über…"}},
      {"a long word broken between lines", "abcdefghij xyz", 3, 4, {"abcd", "efgh", "ij…"}},
      {"a long word on the last line", "abcdefghij", 1, 5, {"abcd…"}},
      {"a box narrower than a character", "a b", 2, 0.5, {"a", "…"}},
      {"nothing", "", 2, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is traced under its name, so a failure says which case broke.
    EXPECT_EQ(fitTextLines(c.text, c.maxLines, c.width, characters), c.lines);
  }
}

TEST(ListScrollingDetail, WheelScrollsThreeRowsANotchWithinTheRange) {
  ListHarness h(10);
  // Sends a vertical wheel turn of delta eighths of a degree at a fixed point; 120 is one notch.
  // Returns the scroll value it leaves.
  const auto wheel = [&](int delta) {
    QPointF at(10, 10);
    QWheelEvent event(at, h.list.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&h.list, &event);
    return h.list.model().scrollBar().Value;
  };
  // One notch down moves 3 rows, and two move 6, reaching 9. With 10 rows, 9 is Max, so a further
  // notch stays there, and three notches up clamp at 0.
  EXPECT_EQ(wheel(-120), 3);
  EXPECT_EQ(wheel(-240), 9);
  EXPECT_EQ(wheel(-120), 9);  // the last row index is the end
  EXPECT_EQ(wheel(360), 0);
  EXPECT_EQ(h.list.model().rowTop(0), 0);
}

TEST(ListScrollingDetail, PaintDrawsOnlyTheRowsInView) {
  // 1000 rows at 1665 twips high: only two whole rows and 15 twips of a third are in view.
  ListHarness h(1000);
  h.render();
  EXPECT_EQ(h.list.lastPaintedRows(), 3) << "two whole rows and part of a third";
  h.list.model().scrollTo(500);
  h.render();
  // Scrolled far down, the count stays at 3, so painting is bounded by the view, not by the rows.
  EXPECT_EQ(h.list.lastPaintedRows(), 3);
}

// ---------------------------------------------------------------------------
// Arrangement of a row's parts.

struct ArrangementCase {
  const char* name;
  double width, height, subCaptionWidth;
  ItemListArrangement expected;
  // Only the thumbnail cases set this; the others leave imgThumbnail at its default.
  bool withThumbnail = false;
};

void PrintTo(const ArrangementCase& c, std::ostream* os) { *os << c.name; }

class RowArrangement : public ::testing::TestWithParam<ArrangementCase> {};

TEST_P(RowArrangement, PartsLieWhereExpected) {
  const ArrangementCase& c = GetParam();
  const ItemListArrangement a =
      arrangeItemList(c.width, c.height, c.subCaptionWidth, c.withThumbnail);
  EXPECT_EQ(a.imgMain, c.expected.imgMain);
  EXPECT_EQ(a.imgChecked, c.expected.imgChecked);
  EXPECT_EQ(a.lblCaption, c.expected.lblCaption);
  EXPECT_EQ(a.lblSubCaption, c.expected.lblSubCaption);
  EXPECT_EQ(a.lblDescription, c.expected.lblDescription);
  EXPECT_EQ(a.imgThumbnail, c.expected.imgThumbnail);
}

// The check image sits 365 from the right edge: 6000 - 365 = 5635. The sub-caption ends 50 before
// it, so 4155 - 365 - 50 - 1000 = 2740. The caption spans from 415 to 100 past the sub-caption's
// left: 2740 - 415 + 100 = 2425. The description is width - 475 wide. A thumbnail is 460 high and
// 613 wide, with text from 1088. It shows only while that text keeps 1500: at 2648, 2648 - 60 -
// 1088 = 1500, but at 2647 the description takes the full 2172.
INSTANTIATE_TEST_SUITE_P(Widths, RowArrangement,
                         ::testing::Values(ArrangementCase{"ListRowWithoutSubCaption",
                                                           6000,
                                                           825,
                                                           0,
                                                           {{50, 50, 315, 285},
                                                            {415, 80, 5270, 225},
                                                            {5585, 80, 0, 195},
                                                            {5635, 50, 315, 285},
                                                            {415, 335, 5525, 460}}},
                                           ArrangementCase{"LongSubCaptionNarrowsTheCaption",
                                                           4155,
                                                           825,
                                                           1000,
                                                           {{50, 50, 315, 285},
                                                            {415, 80, 2425, 225},
                                                            {2740, 80, 1000, 195},
                                                            {3790, 50, 315, 285},
                                                            {415, 335, 3680, 460}}},
                                           // Too narrow for the caption: it stays where it was
                                           // designed, and the parts placed from it follow.
                                           ArrangementCase{"NoRoomForTheCaption",
                                                           1000,
                                                           825,
                                                           500,
                                                           {{50, 50, 315, 285},
                                                            {630, 150, 4695, 225},
                                                            {85, 150, 500, 195},
                                                            {635, 50, 315, 285},
                                                            {630, 335, 310, 460}}},
                                           ArrangementCase{"NoRoomForTheDescription",
                                                           600,
                                                           825,
                                                           0,
                                                           {{50, 50, 315, 285},
                                                            {630, 150, 4695, 225},
                                                            {185, 150, 0, 195},
                                                            {235, 50, 315, 285},
                                                            {120, 690, 6345, 225}}},
                                           // The picture is as high as the description's
                                           // box and 4:3 wide; the text moves right of it.
                                           ArrangementCase{"ThumbnailBesideTheDescription",
                                                           6000,
                                                           825,
                                                           0,
                                                           {{50, 50, 315, 285},
                                                            {415, 80, 5270, 225},
                                                            {5585, 80, 0, 195},
                                                            {5635, 50, 315, 285},
                                                            {1088, 335, 4852, 460},
                                                            {415, 335, 613, 460}},
                                                           true},
                                           ArrangementCase{"JustWideEnoughForAThumbnail",
                                                           2648,
                                                           825,
                                                           0,
                                                           {{50, 50, 315, 285},
                                                            {415, 80, 1918, 225},
                                                            {2233, 80, 0, 195},
                                                            {2283, 50, 315, 285},
                                                            {1088, 335, 1500, 460},
                                                            {415, 335, 613, 460}},
                                                           true},
                                           ArrangementCase{"TooNarrowForAThumbnail",
                                                           2647,
                                                           825,
                                                           0,
                                                           {{50, 50, 315, 285},
                                                            {415, 80, 1917, 225},
                                                            {2232, 80, 0, 195},
                                                            {2282, 50, 315, 285},
                                                            {415, 335, 2172, 460}},
                                                           true},
                                           ArrangementCase{"NoDescriptionNoThumbnail",
                                                           600,
                                                           825,
                                                           0,
                                                           {{50, 50, 315, 285},
                                                            {630, 150, 4695, 225},
                                                            {185, 150, 0, 195},
                                                            {235, 50, 315, 285},
                                                            {120, 690, 6345, 225}},
                                                           true}),
                         [](const ::testing::TestParamInfo<ArrangementCase>& info) {
                           // Uses the case's name as the test's name.
                           return std::string(info.param.name);
                         });

// A news row with a thumbnail shows it, as its source gives it, at the left
// of the description, and the text right of it; a row whose picture is not
// there paints as one without.
TEST(ListThumbnails, PaintedBesideTheTextWhenTheSourceHasThePicture) {
  ListHarness h;
  // Three rows and 100 twips, so every row is wholly in view for the samples below.
  h.list.resize(h.pixels(6000), h.pixels(3 * ItemListRow::kHeight + 100));
  QImage green(8, 6, QImage::Format_RGB32);
  green.fill(Qt::green);
  std::vector<std::string> asked;
  // The callback returns an image, or nullptr when it has none. Each request is logged, and a
  // paint must ask with a non-empty size.
  h.list.setThumbnails([&](const std::string& address, QSize size) -> const QImage* {
    asked.push_back(address);
    EXPECT_FALSE(size.isEmpty());
    // The 8x6 green image is painted into the 613x460 box, so every sample inside comes out green.
    return address == "http://p/green.png" ? &green : nullptr;
  });
  const auto news = [](const char* thumbnail) {
    NewsListRow row;
    row.caption = "Caption";
    row.text = "Description of the news";
    row.thumbnail = thumbnail;
    return row;
  };
  // Three rows: with a picture the source has, with no address, and with an address the source
  // lacks.
  for (const char* thumbnail : {"http://p/green.png", "", "http://p/none.png"})
    h.list.addRow(news(thumbnail));
  // Adds may ask for pictures too; clearing here counts only what the paint asks.
  asked.clear();
  const QImage image = h.render();
  // A row with an empty address is never asked about; the missing picture is asked for and
  // refused.
  EXPECT_EQ(asked, (std::vector<std::string>{"http://p/green.png", "http://p/none.png"}));

  // What is drawn in a box of a row, as the colours met there.
  const auto colours = [&](int row, const ItemListRect& box) {
    std::set<uint32_t> met;
    // Sampling every 10 twips, 20 in from each edge, keeps the samples off the box's borders.
    for (double x = box.left + 20; x < box.left + box.width - 20; x += 10)
      for (double y = box.top + 20; y < box.top + box.height - 20; y += 10)
        met.insert(h.pixel(image, h.at(row, x, y)));
    return met;
  };
  // The two boxes the thumbnail arrangement case gives for a 6000-wide row.
  const ItemListRect picture{415, 335, 613, 460}, beside{1088, 335, 1500, 460};
  EXPECT_EQ(colours(0, picture), std::set<uint32_t>{kGreen});
  // More than one colour right of the picture means text is drawn there.
  EXPECT_GT(colours(0, beside).size(), 1u) << "the description right of the picture";
  for (int row : {1, 2}) {
    const std::set<uint32_t> met = colours(row, picture);
    EXPECT_FALSE(met.count(kGreen)) << row;
    // Rows without a picture lay out as if no thumbnail were wanted, so the description covers the
    // picture's box.
    EXPECT_GT(met.size(), 1u) << row << ": the description where the picture would be";
  }

  // Row 0 serves again after Clear: nothing of the last news' picture stays.
  h.list.Clear();
  // Clear then addRow reuses row 0. With no request, nothing of the old address is left to ask
  // for.
  h.list.addRow(news(""));
  asked.clear();
  h.render();
  EXPECT_TRUE(asked.empty());
}

// ---------------------------------------------------------------------------
// Colours a row is drawn in.

struct ColorCase {
  const char* name;
  std::function<void(ListMultiple&)> arrange;  // acts on row 0 of a one-row list
  ItemListColors expected;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class RowColors : public ::testing::TestWithParam<ColorCase> {};

// The model's colours and the painted background must agree with the expected set.
TEST_P(RowColors, ChosenFromTheStateAtTheLastRedraw) {
  const ColorCase& c = GetParam();
  ListHarness h(1);
  c.arrange(h.list);
  const ItemListColors got = h.list.model().rowColors(0);
  EXPECT_EQ(got.background, c.expected.background);
  EXPECT_EQ(got.caption, c.expected.caption);
  EXPECT_EQ(got.subCaption, c.expected.subCaption);
  EXPECT_EQ(got.description, c.expected.description);
  // ForeColorCaptionItem reports the same caption colour rowColors gives.
  EXPECT_EQ(h.list.model().ForeColorCaptionItem("LSI1"), c.expected.caption);
  const QImage image = h.render();
  // kBody lies on no part, so the pixel there is the row's background.
  EXPECT_EQ(h.pixel(image, h.at(0, kBody.x, kBody.y)), c.expected.background);
}

void select(ListMultiple& l) { l.setSelectedIndex(0); }
void pointOver(ListMultiple& l) { l.Item(0)->setIsOver(true); }

// Plain rows are white with a blue caption, red sub-caption and black description. Selection turns
// the background blue and every text white. The pointer over a row gives background 0xFFC0C0 and a
// red description, and selection wins over it. The list's caption colours change nothing. Its own
// selection colours set the background and description but leave both captions white. A selected
// write shows only once the row is redrawn.
INSTANTIATE_TEST_SUITE_P(
    States, RowColors,
    ::testing::Values(ColorCase{"Plain", [](ListMultiple&) {}, {kWhite, kBlue, kRed, 0x000000}},
                      ColorCase{"Selected", select, {kBlue, kWhite, kWhite, kWhite}},
                      ColorCase{"PointerOver", pointOver, {0xFFC0C0, kBlue, kRed, kRed}},
                      ColorCase{"SelectedWinsOverPointer",
                                [](ListMultiple& l) {
                                  pointOver(l);
                                  select(l);
                                },
                                {kBlue, kWhite, kWhite, kWhite}},
                      ColorCase{"ListCaptionColoursTakeNoPart",
                                [](ListMultiple& l) {
                                  l.model().setColor(ListColor::ForeColorCaption, 0xC00000);
                                  l.model().setColor(ListColor::ForeColorCaptionSelected, 0x000000);
                                },
                                {kWhite, kBlue, kRed, 0x000000}},
                      ColorCase{"OwnSelectionColours",
                                [](ListMultiple& l) {
                                  // Set before the selection, so the redraw that select makes uses
                                  // them.
                                  l.model().setColor(ListColor::BackColorSelected, kGreen);
                                  l.model().setColor(ListColor::ForeColorSelected, 0x123456);
                                  select(l);
                                },
                                {kGreen, kWhite, kWhite, 0x123456}},
                      ColorCase{"SelectedWriteWaitsForARedraw",
                                [](ListMultiple& l) { l.Item(0)->setSelected(true); },
                                {kWhite, kBlue, kRed, 0x000000}},
                      ColorCase{"SelectedShowsAfterTheRowIsRedrawn",
                                [](ListMultiple& l) {
                                  l.Item(0)->setSelected(true);
                                  l.Item(0)->Redraw();
                                },
                                {kBlue, kWhite, kWhite, kWhite}},
                      ColorCase{"WrittenCaptionColour",
                                [](ListMultiple& l) { l.setCaptionColor("LSI1", kRed); },
                                {kWhite, kRed, kRed, 0x000000}}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST(RowColorsDetail, WrittenCaptionColourLastsUntilTheNextRedraw) {
  ListHarness h;
  // As the news filling does it: add, then bold size 9 and red.
  h.list.Add("new", "", "", false, "", 1, "A");
  // Bold size 9, then red, in the order the news filling uses.
  h.list.setCaptionFont("A", true, 9);
  h.list.setCaptionColor("A", kRed);
  EXPECT_EQ(h.list.model().ForeColorCaptionItem("A"), kRed);

  h.list.Add("next", "", "", false, "", 1, "B");
  // Adding B redraws A, which drops the written red and takes the blue row colour again.
  EXPECT_EQ(h.list.model().ForeColorCaptionItem("A"), kBlue) << "the next Add redraws it";
  // The caption font written before is kept through the redraw.
  EXPECT_EQ(h.list.model().FontCaption("A"), (CaptionFont{"", 9, true, false}));

  h.list.setCaptionColor("B", kRed);
  // Scrolling, even to the value it already has, redraws the rows.
  h.list.model().scrollTo(0);
  EXPECT_EQ(h.list.model().ForeColorCaptionItem("B"), kBlue) << "a scroll redraws it";

  h.list.setCaptionColor("B", kRed);
  // The press on row 0, B's row, redraws it.
  h.click(h.at(0, kBody.x, kBody.y));
  EXPECT_EQ(h.list.model().ForeColorCaptionItem("B"), kBlue) << "a press redraws it";
}

TEST(RowColorsDetail, TextWritesShowAtTheNextRedrawCheckedAtOnce) {
  ListHarness h(1);
  h.list.setIconChecked(solidIcon(Qt::green));
  h.list.setIconUnChecked(solidIcon(Qt::red));
  // The rows' icon 1 picks this single picture, painted blue where the main icon sits.
  h.list.setPictures({solidIcon(Qt::blue)});
  // A copy of the handle, yet writes through it reach the list's row, as the shown caption below
  // proves.
  ItemList row = *h.list.Item(0);

  row.setCaption("changed");
  EXPECT_EQ(row.Caption(), "changed");
  // The written caption is read back at once, but the painted text waits for a redraw.
  EXPECT_EQ(h.list.model().row(0).shownCaption(), "Caption 0");

  // Lies inside the check image's box, {5635, 50, 315, 285}.
  const QPointF check = h.at(0, 5790, 195);
  EXPECT_EQ(h.pixel(h.render(), check), kRed);
  // Checked redraws the row at once, which also brings out the caption written above.
  row.setChecked(true);
  QImage image = h.render();
  EXPECT_EQ(h.pixel(image, check), kGreen);
  EXPECT_EQ(h.pixel(image, h.at(0, kMainIcon.x, kMainIcon.y)), kBlue);
  EXPECT_EQ(h.list.model().row(0).shownCaption(), "changed") << "Checked redraws the row";
}

}  // namespace
}  // namespace zp
