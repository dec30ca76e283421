// The gradient header: gradient colours line by line, caption and icon
// placement for every alignment, multi-line captions, the icon and the refusal
// of the icon-above alignment without an icon.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <optional>

#include "controls/Colors.h"
#include "controls/header/CaptionText.h"
#include "controls/header/HeaderPlacement.h"
#include "controls/header/InfoHeader.h"
#include "controls/header/modGradient.h"

namespace zp {
namespace {

// ---- Gradient arithmetic ----------------------------------------------------

struct StepsCase {
  // Label streamed with a failing expectation so the failing case can be told apart from the
  // others.
  const char* name;
  // Fill as a percent of the box; the cases show 150 treated as 100 and 0 as no fill at all.
  int maxFill;
  int extent;
  int steps;
};

// Expected steps are maxFill percent of extent, with maxFill capped at 100, rounded half to even:
// 50% of 5 is 2.5 and gives 2, 50% of 7 is 3.5 and gives 4, 1% of 49 is 0.49 and gives 0.
TEST(GradientSteps, FillPercentOfTheBoxRoundedHalfToEven) {
  const StepsCase cases[] = {
      {"whole width", 100, 200, 200},
      {"half of 200 pixels", 50, 200, 100},
      {"2.5 rounds down to even", 50, 5, 2},
      {"3.5 rounds up to even", 50, 7, 4},
      {"above 100 counts as 100", 150, 200, 200},
      {"no fill", 0, 200, 0},
      {"less than half a step", 1, 49, 0},
      {"empty box", 100, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(modGradient::gradientSteps(c.maxFill, c.extent), c.steps) << c.name;
}

// Colours are packed with red in the low byte, as the black-to-red cases end at 0x0000FF; line
// runs from 0 up to steps.
struct LineCase {
  const char* name;
  uint32_t left;
  uint32_t right;
  int steps;
  int line;
  uint32_t color;
};

TEST(GradientLineColor, EachComponentRoundedHalfToEven) {
  const LineCase cases[] = {
      {"black to red, line 0", 0x000000, 0x0000FF, 4, 0, 0x000000},
      {"black to red, 63.75 gives 64", 0x000000, 0x0000FF, 4, 1, 0x000040},
      {"black to red, 127.5 gives 128", 0x000000, 0x0000FF, 4, 2, 0x000080},
      {"black to red, 191.25 gives 191", 0x000000, 0x0000FF, 4, 3, 0x0000BF},
      {"black to red, last line is the end colour", 0x000000, 0x0000FF, 4, 4, 0x0000FF},
      {"0.5 rounds down to 0", 0x000000, 0x000001, 2, 1, 0x000000},
      {"1.5 rounds up to 2", 0x000000, 0x000003, 2, 1, 0x000002},
      {"2.5 rounds down to 2", 0x000000, 0x000005, 2, 1, 0x000002},
      {"falling: 127.5 rounds up to 128", 0x0000FF, 0x000000, 2, 1, 0x000080},
      {"green and blue move on their own", 0x00FF00, 0xFF0000, 4, 1, 0x40BF00},
      {"window bar colours, middle line", 0xFF0000, 0xFFC0C0, 200, 100, 0xFF6060},
      {"window bar colours, 0.96 gives 1", 0xFF0000, 0xFFC0C0, 200, 1, 0xFF0101},
      {"window bar colours, 2.88 gives 3", 0xFF0000, 0xFFC0C0, 200, 3, 0xFF0303},
      {"window bar colours, last line", 0xFF0000, 0xFFC0C0, 200, 200, 0xFFC0C0},
      {"same colours stay", 0x123456, 0x123456, 7, 5, 0x123456},
  };
  for (const auto& c : cases)
    EXPECT_EQ(modGradient::lineColor(c.left, c.right, c.steps, c.line), c.color) << c.name;
}

TEST(GradientLines, OneColourPerLineFromZeroToN) {
  const auto lines = modGradient::gradientLines(0x000000, 0x0000FF, 100, 4);
  EXPECT_EQ(lines, (std::vector<uint32_t>{0x00, 0x40, 0x80, 0xBF, 0xFF}));
  EXPECT_EQ(modGradient::gradientLines(0x000000, 0x0000FF, 50, 200).size(), 101u);
  // A gradient without steps would divide by zero: it draws nothing.
  EXPECT_TRUE(modGradient::gradientLines(0x000000, 0x0000FF, 0, 200).empty());
  // A negative fill also yields no steps, hence no lines.
  EXPECT_TRUE(modGradient::gradientLines(0x000000, 0x0000FF, -20, 200).empty());
}

// ---- Caption conversions ----------------------------------------------------

TEST(CaptionText, BarsBecomeLineBreaksAndBack) {
  // DoMultiLining turns every bar into CR LF, so doubled and trailing bars each give their own
  // break, and an empty caption stays empty.
  const struct {
    const char* typed;
    const char* shown;
  } multi[] = {
      {"Uno|Dos", "Uno\r\nDos"},
      {"sin barra", "sin barra"},
      {"a||b|", "a\r\n\r\nb\r\n"},
      {"", ""},
  };
  for (const auto& c : multi) EXPECT_EQ(DoMultiLining(c.typed), c.shown) << c.typed;

  // RemoveCRLF goes the other way: CR LF and a lone CR each become a bar, while a lone LF is
  // dropped without a bar.
  const struct {
    const char* shown;
    const char* typed;
  } single[] = {
      {"Uno\r\nDos", "Uno|Dos"},
      {"bare\nline feed", "bareline feed"},
      {"bare\rreturn", "bare|return"},
      {"plain", "plain"},
  };
  for (const auto& c : single) EXPECT_EQ(RemoveCRLF(c.shown), c.typed) << c.shown;
}

// ---- Placement --------------------------------------------------------------

struct PlacementCase {
  const char* name;
  bool hasIcon;
  int alignment;
  bool multiLine;
  // Sizes and coordinates of a case are all in twips.
  double captionHeight;
  double iconSide;
  double captionLeft;
  double captionTop;
  // Without an icon the expected icon place is its design place 120, 120: the icon is left where
  // it was.
  double iconLeft;
  double iconTop;
  // Expected justification; the no-icon icon-above case expects Right because it is kept from the
  // earlier placement.
  CaptionJustify justify;
};

// At 15 twips per pixel the 4 px margin is 60 and the 7 px gap after the icon is 105, so a left
// caption beside a 240 icon starts at 60 + 240 + 105 = 405; centred with an icon it is 300 + 2100
// = 2400, and right aligned 6000 - 1500 - 60 = 4440.
TEST(HeaderPlacement, CaptionAndIconForEveryAlignment) {
  // Box 6000 x 1005 twips, caption 1500 wide, 15 twips per pixel. The current
  // places before the redraw: caption at 999, 999; icon at its design place 120, 120.
  using J = CaptionJustify;
  const PlacementCase cases[] = {
      // Single line: caption top (1005 - 240) \ 2 = 382, icon at 4 px = 60.
      {"icon, left", true, kAlignLeft, false, 240, 240, 60 + 240 + 105, 382, 60, 382, J::Left},
      {"icon, centred in the room right of it", true, kAlignCenter, false, 240, 240,
       300 + (6000 - 300 - 1500) / 2, 382, 60, 382, J::Center},
      {"icon, right", true, kAlignRight, false, 240, 240, 6000 - 1500 - 60, 382, 60, 382, J::Right},
      // Block 240 + 240 + 30 = 510; icon top (1005 - 510) \ 2 = 247.
      {"icon above the caption", true, kAlignIconAbove, false, 240, 240, 60, 247 + 270, 60, 247,
       J::Left},
      // (1005 - 330) \ 2 = 337 for an odd difference.
      {"icon, halving drops the remainder", true, kAlignLeft, false, 330, 240, 405, 337, 60, 382,
       J::Left},
      // Multi-line: the taller one centred, the other at its top, the icon keeps its left.
      {"multi-line, caption taller", true, kAlignLeft, true, 480, 240, 120 + 240 + 105, 262, 120,
       262, J::Left},
      {"multi-line, icon taller", true, kAlignLeft, true, 240, 480, 120 + 480 + 105, 262, 120, 262,
       J::Left},
      {"multi-line, icon above", true, kAlignIconAbove, true, 480, 240, 120, 127 + 270, 120, 127,
       J::Left},
      {"no icon, left", false, kAlignLeft, false, 240, 240, 60, 382, 120, 120, J::Left},
      {"no icon, centred", false, kAlignCenter, false, 240, 240, 2250, 382, 120, 120, J::Center},
      {"no icon, right", false, kAlignRight, false, 240, 240, 4440, 382, 120, 120, J::Right},
      {"no icon, multi-line centred as one block", false, kAlignLeft, true, 480, 240, 60, 262, 120,
       120, J::Left},
      // A stored icon-above alignment without an icon moves only the top.
      {"no icon, icon above keeps the left", false, kAlignIconAbove, false, 240, 240, 999, 382, 120,
       120, J::Right},
  };
  for (const auto& c : cases) {
    HeaderMetrics m;
    m.boxWidth = 6000;
    m.boxHeight = 1005;
    m.captionWidth = 1500;
    m.captionHeight = c.captionHeight;
    m.iconWidth = m.iconHeight = c.iconSide;
    // The earlier values 999 and Right differ from every computed one, so a field placeHeader
    // carries forward instead of recomputing shows up in the result.
    HeaderPlacement before;
    before.captionLeft = before.captionTop = 999;
    before.justify = J::Right;
    const HeaderPlacement p = placeHeader(m, c.alignment, c.hasIcon, c.multiLine, before);
    EXPECT_EQ(p.captionLeft, c.captionLeft) << c.name;
    EXPECT_EQ(p.captionTop, c.captionTop) << c.name;
    EXPECT_EQ(p.iconLeft, c.iconLeft) << c.name;
    EXPECT_EQ(p.iconTop, c.iconTop) << c.name;
    // The icon is reported visible exactly when the case has one.
    EXPECT_EQ(p.iconVisible, c.hasIcon) << c.name;
    EXPECT_EQ(p.justify, c.justify) << c.name;
  }
}

TEST(HeaderPlacement, OtherPixelSizesScaleTheFixedGaps) {
  // 120 dpi: 12 twips per pixel, so 4 px is 48 and 7 px is 84.
  HeaderMetrics m{4800, 600, 1200, 192, 192, 192, 12, 12};
  // An empty earlier placement suffices, since left alignment with an icon carries nothing forward
  // in the cases above.
  const HeaderPlacement withIcon = placeHeader(m, kAlignLeft, true, false, {});
  EXPECT_EQ(withIcon.iconLeft, 48);
  EXPECT_EQ(withIcon.captionLeft, 48 + 192 + 84);
  EXPECT_EQ(withIcon.captionTop, 204);
  const HeaderPlacement right = placeHeader(m, kAlignRight, false, false, {});
  // Right alignment keeps the 4 px margin, 48 twips here, from the right edge.
  EXPECT_EQ(right.captionLeft, 4800 - 1200 - 48);
}

// ---- The widget -------------------------------------------------------------

QColor pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// A header with nothing drawn over the gradient.
void bareHeader(InfoHeader& header, int width, int height) {
  // With no icon and no caption each grabbed pixel is either gradient or background.
  header.setHasIcon(false);
  header.setCaption(QString());
  header.resize(width, height);
}

TEST(InfoHeaderWidget, PaintsTheFilledPartAndLeavesTheRest) {
  InfoHeader header;
  header.setLeftColor(0x0000FF);
  header.setRightColor(0xFF0000);
  header.setMaxFill(50);
  bareHeader(header, 200, 25);
  // Read from the palette so the check holds under any style.
  const QColor background = header.palette().color(QPalette::Button);
  const QImage shown = header.grab().toImage();
  for (int y : {0, 12, 24}) {
    EXPECT_EQ(pixel(shown, 0, y), toQColor(0x0000FF)) << y;
    EXPECT_EQ(pixel(shown, 50, y), toQColor(modGradient::lineColor(0x0000FF, 0xFF0000, 100, 50)));
    EXPECT_EQ(pixel(shown, 100, y), toQColor(0xFF0000)) << "last filled column, " << y;
    EXPECT_EQ(pixel(shown, 101, y), background) << y;
    EXPECT_EQ(pixel(shown, 199, y), background) << y;
  }
}

// Style 1 runs the lines down the rows: the expected colours use 40 steps, one per row of the
// 40-pixel height, and both edge columns match. Style 2 leaves the widget on the background.
TEST(InfoHeaderWidget, VerticalGradientRunsDownAndOtherStylesPaintNone) {
  InfoHeader header;
  header.setLeftColor(0x000000);
  header.setRightColor(0x00FF00);
  bareHeader(header, 30, 40);
  header.setGradientStyle(1);
  QImage shown = header.grab().toImage();
  for (int x : {0, 29}) {
    EXPECT_EQ(pixel(shown, x, 0), toQColor(0x000000));
    EXPECT_EQ(pixel(shown, x, 10), toQColor(modGradient::lineColor(0, 0x00FF00, 40, 10)));
    EXPECT_EQ(pixel(shown, x, 39), toQColor(modGradient::lineColor(0, 0x00FF00, 40, 39)));
  }
  header.setGradientStyle(2);
  shown = header.grab().toImage();
  const QColor background = header.palette().color(QPalette::Button);
  EXPECT_EQ(pixel(shown, 0, 0), background);
  EXPECT_EQ(pixel(shown, 29, 39), background);
}

// After growing from 100 to 300 px the paint must use 300 steps; without a repaint column 150
// would be background, which the second check rules out.
TEST(InfoHeaderWidget, ResizingRepaintsTheGradientForTheNewWidth) {
  InfoHeader header;
  header.setLeftColor(0x000000);
  header.setRightColor(0xFFFFFF);
  bareHeader(header, 100, 20);
  header.resize(300, 20);
  const QImage shown = header.grab().toImage();
  EXPECT_EQ(pixel(shown, 150, 5), toQColor(modGradient::lineColor(0, 0xFFFFFF, 300, 150)));
  EXPECT_NE(pixel(shown, 150, 5), header.palette().color(QPalette::Button));
}

// setMaxFill clamps 150 to 100, as MaxFill reports, and the paint then uses gradientSteps(100,
// 200) = 200 steps, so column x is line x.
TEST(InfoHeaderWidget, AFillAbove100PercentCoversTheWholeWidth) {
  InfoHeader header;
  header.setLeftColor(0x0000FF);
  header.setRightColor(0xFF0000);
  header.setMaxFill(150);
  EXPECT_EQ(header.MaxFill(), 100);
  bareHeader(header, 200, 25);
  const QImage shown = header.grab().toImage();
  const int steps = modGradient::gradientSteps(100, 200);
  for (int x : {0, 100, 199})
    EXPECT_EQ(pixel(shown, x, 12), toQColor(modGradient::lineColor(0x0000FF, 0xFF0000, steps, x)))
        << x;
}

// Caption returns bars in single-line mode and CR LF breaks in multi-line mode, and switching mode
// converts the stored caption both ways; back on one line the top returns exactly to where it was.
TEST(InfoHeaderWidget, MultiLineCaptionBreaksAtBarsAndJoinsAgain) {
  InfoHeader header;
  header.resize(400, 60);
  header.setCaption("Uno|Dos");
  EXPECT_EQ(header.Caption(), "Uno|Dos") << "one line: the bar is shown as it is";
  const double oneLine = header.placement().captionTop;

  header.setMultiLine(true);
  EXPECT_EQ(header.Caption(), "Uno\r\nDos");
  EXPECT_LT(header.placement().captionTop, oneLine) << "two lines stand taller";

  header.setCaption("Tres|Cuatro|Cinco");
  EXPECT_EQ(header.Caption(), "Tres\r\nCuatro\r\nCinco");

  header.setMultiLine(false);
  EXPECT_EQ(header.Caption(), "Tres|Cuatro|Cinco");
  EXPECT_EQ(header.placement().captionTop, oneLine);
}

// Both gradient ends are white and the text black, so dark pixels (lightness under 128) are ink;
// ink above and below row 40 of the 80 rows means both lines were drawn.
TEST(InfoHeaderWidget, PaintsBothLinesOfAMultiLineCaption) {
  InfoHeader header;
  bareHeader(header, 300, 80);
  header.setLeftColor(0xFFFFFF);
  header.setRightColor(0xFFFFFF);
  header.setForeColor(0x000000);
  header.setMultiLine(true);
  header.setCaption("MMMM|MMMM");
  const QImage shown = header.grab().toImage();
  const int middle = 40;
  auto inkIn = [&](int fromY, int toY) {
    int ink = 0;
    for (int y = fromY; y < toY; ++y)
      for (int x = 0; x < 300; ++x) ink += shown.pixelColor(x, y).lightness() < 128;
    return ink;
  };
  EXPECT_GT(inkIn(0, middle), 0);
  EXPECT_GT(inkIn(middle, 80), 0);
}

// A 32 px icon in a 40 px box sits at 4, 4 and covers pixels 4 through 35, so 3 and 36 stay white;
// the caption starts at (4 + 32 + 7) * 15 = 645 twips, and with the icon hidden it drops back to
// the 60-twip margin.
TEST(InfoHeaderWidget, IconStandsAtFourPixelsAndCanBeReplacedOrHidden) {
  InfoHeader header;
  header.setLeftColor(0xFFFFFF);
  header.setRightColor(0xFFFFFF);
  header.setCaption(QString());
  header.resize(300, 40);
  QPixmap green(32, 32);
  green.fill(Qt::green);
  header.setPicture(green);
  EXPECT_TRUE(header.placement().iconVisible);
  EXPECT_EQ(header.placement().iconLeft, 60);
  QImage shown = header.grab().toImage();
  // Icon top (40 - 32) \ 2 = 4 px.
  EXPECT_EQ(pixel(shown, 4, 4), QColor(Qt::green));
  EXPECT_EQ(pixel(shown, 35, 35), QColor(Qt::green));
  EXPECT_EQ(pixel(shown, 3, 4), QColor(Qt::white));
  EXPECT_EQ(pixel(shown, 36, 4), QColor(Qt::white));
  // Caption left = icon left + icon width + 7 px.
  EXPECT_EQ(header.placement().captionLeft, (4 + 32 + 7) * 15);

  header.setHasIcon(false);
  EXPECT_FALSE(header.placement().iconVisible);
  EXPECT_EQ(header.placement().captionLeft, 60);
  shown = header.grab().toImage();
  EXPECT_EQ(pixel(shown, 20, 20), QColor(Qt::white));
}

// A fresh header accepts icon-above, so it has an icon; its 16 px icon is 240 twips tall.
TEST(InfoHeaderWidget, IconAboveTheCaption) {
  InfoHeader header;
  header.resize(300, 80);
  header.setAlignment(kAlignIconAbove);
  const HeaderPlacement& p = header.placement();
  EXPECT_EQ(p.captionLeft, p.iconLeft);
  EXPECT_EQ(p.captionTop, p.iconTop + 240 + 30) << "2 px below the 16 px icon";
}

// Closes the next modal message box and keeps its text.
std::optional<QString>* watchForMessageBox() {
  // Static so the lambda, which captures nothing, can still write it after this function has
  // returned.
  static std::optional<QString> text;
  // Cleared on each call so text from an earlier box cannot satisfy a later test.
  text.reset();
  // A zero-delay timer fires on the next turn of an event loop, which is the modal box's own loop
  // while the box is open.
  QTimer::singleShot(0, [] {
    // With no modal widget active the timer does nothing and the text stays empty.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      text = box->text();
      // Accepting closes the box so the call that opened it can return.
      box->accept();
    }
  });
  return &text;
}

// The refusal shows a message box and leaves both the stored alignment and the caption place as
// they were.
TEST(InfoHeaderWidget, IconAboveWithoutIconIsRefusedWithAMessage) {
  InfoHeader header;
  header.setHasIcon(false);
  header.setAlignment(kAlignRight);
  const double left = header.placement().captionLeft;

  std::optional<QString>* message = watchForMessageBox();
  header.setAlignment(kAlignIconAbove);
  ASSERT_TRUE(message->has_value()) << "no message box";
  EXPECT_EQ(**message, "Cannot set alignment because 'HasIcon' is false");
  EXPECT_EQ(header.Alignment(), kAlignRight);
  EXPECT_EQ(header.placement().captionLeft, left);
}

// Dropping the icon under icon-above switches to left alignment without a message, putting the
// caption at the 60-twip margin.
TEST(InfoHeaderWidget, DroppingTheIconUnderIconAboveFallsBackToLeft) {
  InfoHeader header;
  header.setAlignment(kAlignIconAbove);
  std::optional<QString>* message = watchForMessageBox();
  header.setHasIcon(false);
  // Runs the pending timer, which must find no modal box.
  QCoreApplication::processEvents();
  EXPECT_FALSE(message->has_value()) << "no message for this one";
  EXPECT_EQ(header.Alignment(), kAlignLeft);
  EXPECT_EQ(header.placement().captionLeft, 60);
}

}  // namespace
}  // namespace zp
