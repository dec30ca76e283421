// The notification pop-up: tick arithmetic, countdown rules, placement and
// sizing in plain code, then the window itself on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "controls/Colors.h"
#include "controls/Twips.h"
#include "controls/popup/AlertGeometry.h"
#include "controls/popup/AlertMotion.h"
#include "controls/popup/AlertPainting.h"
#include "controls/popup/frmAlert.h"
#include "gui/support/MouseClick.h"

namespace zp {
namespace {

// A work area ending at 8550 twips (570 px) on a screen ending at 9000 (600 px).
constexpr int32_t kBottom = 8550;
// The slide closes once the window's top passes this value; at 96 dpi both constants are 15 twips
// per pixel (8550 / 570 and 9000 / 600).
constexpr int32_t kScreen = 9000;

// One row of the tick table: the mode and size, how many ticks to run, the expected state
// afterwards, and the fields of the last step returned. An empty optional means the last step left
// that field unset.
struct TickCase {
  const char* name;
  bool fade;
  int32_t height;
  int32_t seconds;
  // The number of calls to tick(); only the last call's step is compared.
  int ticksRun;
  // After the run:
  int32_t top;
  // Compared with motion.ticks(), the countdown that remains.
  int32_t ticksLeft;
  // In fade mode 100 is fully transparent and 0 opaque, as alphaForLevel maps it; every slide row
  // expects 50.
  int32_t level;
  bool atRest;
  // The last tick's step:
  std::optional<int> alpha;
  // Set only on the steps that change stacking: true as the slide comes to rest, false as it
  // starts to sink.
  std::optional<bool> topmost;
  bool close;
};

// Lets gtest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const TickCase& c) { return os << c.name; }

class AlertTickTable : public ::testing::TestWithParam<TickCase> {};

// setCountdown comes before setMode, as in every test here that calls both.
TEST_P(AlertTickTable, StateAfterTicks) {
  const TickCase& c = GetParam();
  AlertMotion motion(kBottom, kScreen);
  motion.setCountdown(c.seconds, "News");
  motion.setMode(c.fade, c.height);
  AlertStep last;
  for (int i = 0; i < c.ticksRun; ++i) {
    // This checks the step from the previous tick, so only the final tick may return close. A
    // close one tick early fails the case.
    ASSERT_FALSE(last.close) << "closed early, at tick " << i;
    last = motion.tick();
  }
  EXPECT_EQ(motion.top(), c.top);
  EXPECT_EQ(motion.ticks(), c.ticksLeft);
  EXPECT_EQ(motion.level(), c.level);
  EXPECT_EQ(motion.atRest(), c.atRest);
  EXPECT_EQ(last.alpha, c.alpha);
  EXPECT_EQ(last.topmost, c.topmost);
  EXPECT_EQ(last.close, c.close);
}

// Slide: 4 seconds = 400 ticks; a 2000-twip window rises 50 twips a tick from
// 8550 to 6550 in 40 ticks, comes to rest on tick 41, counts down to tick 440,
// sinks from tick 441 and closes once its top passes 9000 (tick 491).
// Fade: 1 second = 100 ticks; fades in over 50 ticks, counts 100, fades out
// over 51 ticks to level 102 and closes on the tick after.
INSTANTIATE_TEST_SUITE_P(
    Ticks, AlertTickTable,
    ::testing::Values(
        TickCase{"slide_first_tick_rises", false, 2000, 4, 1, 8500, 400, 50, false, {}, {}, false},
        TickCase{"slide_risen_after_40", false, 2000, 4, 40, 6550, 400, 50, false, {}, {}, false},
        TickCase{"slide_rests_on_41", false, 2000, 4, 41, 6550, 399, 50, true, {}, true, false},
        TickCase{"slide_counts_at_rest", false, 2000, 4, 42, 6550, 398, 50, true, {}, {}, false},
        TickCase{"slide_countdown_over", false, 2000, 4, 440, 6550, 0, 50, true, {}, {}, false},
        TickCase{"slide_starts_sinking", false, 2000, 4, 441, 6600, 0, 50, false, {}, false, false},
        TickCase{"slide_last_sink", false, 2000, 4, 490, 9050, 0, 50, false, {}, {}, false},
        TickCase{"slide_closes", false, 2000, 4, 491, 9050, 0, 50, false, {}, {}, true},
        // 8550 - 1455 = 7095: the 30th step overshoots to 7050 and the next one snaps back.
        TickCase{"slide_overshoot", false, 1455, 4, 30, 7050, 400, 50, false, {}, {}, false},
        TickCase{"slide_snaps_to_rest", false, 1455, 4, 31, 7095, 399, 50, true, {}, true, false},
        TickCase{"fade_first_tick", true, 2000, 1, 1, 6550, 100, 98, false, 5, {}, false},
        TickCase{"fade_second_tick", true, 2000, 1, 2, 6550, 100, 96, false, 10, {}, false},
        TickCase{"fade_opaque", true, 2000, 1, 50, 6550, 100, 0, false, 255, {}, false},
        TickCase{"fade_counts", true, 2000, 1, 51, 6550, 99, 0, false, {}, {}, false},
        TickCase{"fade_countdown_over", true, 2000, 1, 150, 6550, 0, 0, false, {}, {}, false},
        TickCase{"fade_out_starts", true, 2000, 1, 151, 6550, 0, 2, false, 250, {}, false},
        TickCase{"fade_out_invisible", true, 2000, 1, 200, 6550, 0, 100, false, 0, {}, false},
        TickCase{"fade_past_invisible", true, 2000, 1, 201, 6550, 0, 102, false, {}, {}, false},
        TickCase{"fade_closes", true, 2000, 1, 202, 6550, 0, 102, false, {}, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Fade mode does not slide. setMode returns a step that moves the window straight to its resting
// top (8550 - 2000 = 6550), fully transparent and in front.
TEST(AlertMotion, FadeModeStartsInvisibleAtItsPlaceInFront) {
  AlertMotion motion(kBottom, kScreen);
  motion.setCountdown(4, "News");
  const AlertStep step = motion.setMode(true, 2000);
  EXPECT_TRUE(step.move);
  EXPECT_EQ(motion.top(), 6550);
  EXPECT_EQ(step.alpha, 0);
  EXPECT_EQ(step.topmost, true);

  // A window taller than the work area stays on the screen.
  AlertMotion tall(kBottom, kScreen);
  // 8550 - 9000 would put the top at -450; the top is held at 0.
  tall.setMode(true, 9000);
  EXPECT_EQ(tall.top(), 0);
}

// The expected values fit alpha = round(255 * (100 - level) / 100): 98 gives 5.1, so 5. Any level
// outside 0..100, such as 102 just after a fade-out, sets no opacity.
TEST(AlertMotion, OpacityFollowsTheLevelAndIgnoresLevelsOutOfRange) {
  EXPECT_EQ(AlertMotion::alphaForLevel(100), 0);
  EXPECT_EQ(AlertMotion::alphaForLevel(98), 5);
  EXPECT_EQ(AlertMotion::alphaForLevel(90), 26);  // 25.5 rounds up
  EXPECT_EQ(AlertMotion::alphaForLevel(0), 255);
  EXPECT_EQ(AlertMotion::alphaForLevel(102), std::nullopt);
  EXPECT_EQ(AlertMotion::alphaForLevel(-2), std::nullopt);
}

// --- Countdown rules ------------------------------------------------------

// Runs ticks until the window is at rest (slide mode).
void riseToRest(AlertMotion& motion) {
  // A 2000-twip rise takes 41 ticks, so the cap of 100 only ends a loop that would never reach
  // rest. If the window is still moving, the assertion fails.
  for (int i = 0; i < 100 && !motion.atRest(); ++i) motion.tick();
  ASSERT_TRUE(motion.atRest());
}

// After the click the countdown is 0. The next tick drops the window from the front and moves it
// 50 twips down, from 6550 to 6600.
TEST(AlertCountdown, ClickOnATimedDisplayEndsItAndTheWindowSinksOnTheNextTick) {
  AlertMotion motion(kBottom, kScreen);
  // With a positive count the message is returned unchanged. Each second is 100 ticks, so 4
  // seconds gives 400.
  EXPECT_EQ(motion.setCountdown(4, "News & more"), "News & more");
  EXPECT_EQ(motion.ticks(), 400);
  motion.setMode(false, 2000);
  riseToRest(motion);
  motion.click();
  EXPECT_EQ(motion.ticks(), 0);
  const AlertStep step = motion.tick();
  EXPECT_FALSE(motion.atRest());
  EXPECT_EQ(step.topmost, false);
  EXPECT_EQ(motion.top(), 6600);
}

// Zero seconds adds a hint line ahead of the message, joined by CR LF, and makes the display
// sticky but still clickable.
TEST(AlertCountdown, ZeroSecondsShowsTheHintAndStaysUntilClicked) {
  AlertMotion motion(kBottom, kScreen);
  EXPECT_EQ(motion.setCountdown(0, "News"), "(click here to close)\r\nNews");
  EXPECT_TRUE(motion.sticky());
  EXPECT_FALSE(motion.clickProof());
  motion.setMode(false, 2000);
  for (int i = 0; i < 5000; ++i) ASSERT_FALSE(motion.tick().close);
  EXPECT_TRUE(motion.atRest());
  // While sticky the countdown stays at 1 and never reaches 0 on its own, even after 5000 ticks.
  EXPECT_EQ(motion.ticks(), 1);
  motion.click();
  EXPECT_EQ(motion.ticks(), 0);
}

// Negative seconds add no hint and make clicks do nothing. Only closeActivate sets the countdown
// to 0.
TEST(AlertCountdown, NegativeSecondsIgnoreClicksUntilCloseActivate) {
  AlertMotion motion(kBottom, kScreen);
  EXPECT_EQ(motion.setCountdown(-1, "News"), "News");
  EXPECT_TRUE(motion.sticky());
  EXPECT_TRUE(motion.clickProof());
  motion.setMode(true, 2000);
  for (int i = 0; i < 500; ++i) motion.tick();
  motion.click();
  EXPECT_EQ(motion.ticks(), 1);
  motion.closeActivate();
  EXPECT_EQ(motion.ticks(), 0);
  // The first tick after closeActivate starts the fade-out at level 2, which gives 250.
  EXPECT_EQ(motion.tick().alpha, 250);  // fading out
}

// A later setCountdown changes the text and the count but does not clear sticky or click-proof.
TEST(AlertCountdown, StickyAndClickProofLastForTheWindowsLife) {
  AlertMotion motion(kBottom, kScreen);
  motion.setCountdown(-1, "first");
  EXPECT_EQ(motion.setCountdown(4, "second"), "second");
  EXPECT_EQ(motion.ticks(), 400);
  EXPECT_TRUE(motion.sticky());
  EXPECT_TRUE(motion.clickProof());
  motion.setMode(false, 2000);
  riseToRest(motion);
  for (int i = 0; i < 1000; ++i) motion.tick();
  // Sticky keeps the countdown from running, so 1000 ticks at rest leave all 400.
  EXPECT_EQ(motion.ticks(), 400);  // the countdown does not run
}

// Seconds times 100 is held at INT32_MAX. 21474836 * 100 = 2147483600 still fits, but 21474837 *
// 100 = 2147483700 does not and is cut to 2147483647.
TEST(AlertCountdown, ACountdownTooLongFor32BitsIsCut) {
  AlertMotion motion(kBottom, kScreen);
  motion.setCountdown(21474836, "News");
  EXPECT_EQ(motion.ticks(), 2147483600);
  motion.setCountdown(21474837, "News");
  EXPECT_EQ(motion.ticks(), 2147483647);
  motion.setCountdown(2147483647, "News");
  EXPECT_EQ(motion.ticks(), 2147483647);
}

// Five sinking ticks after the click take the top from 6550 to 6800. A new message and setMode
// start a fresh 400-tick count, and the next tick rises 50 twips, to 6750.
TEST(AlertCountdown, ANewMessageWhileSinkingRisesAgain) {
  AlertMotion motion(kBottom, kScreen);
  motion.setCountdown(4, "one");
  motion.setMode(false, 2000);
  riseToRest(motion);
  motion.click();
  for (int i = 0; i < 5; ++i) motion.tick();
  EXPECT_EQ(motion.top(), 6800);
  motion.setCountdown(4, "two");
  motion.setMode(false, 2000);
  motion.tick();
  EXPECT_EQ(motion.top(), 6750);
  EXPECT_EQ(motion.ticks(), 400);
}

// --- Placement and size ---------------------------------------------------

struct PlacementCase {
  const char* name;
  // The work area and screen are given in pixels; the expected limits are in twips.
  PixelRect workArea;
  PixelRect screen;
  double dpi;
  // The expected rightLimit, bottomLimit and screenHeight, in twips.
  AlertLimits limits;
};

std::ostream& operator<<(std::ostream& os, const PlacementCase& c) { return os << c.name; }

class AlertPlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(AlertPlacementTable, RestsAtTheBottomRightOfTheWorkArea) {
  const PlacementCase& c = GetParam();
  // The same dpi is passed for both axes. At 96 dpi (15 twips per pixel) 800 px gives 12000 and
  // 570 px gives 8550. At 120 dpi (12 per pixel) the work area's right edge 64 + 1216 = 1280 gives
  // 15360, and its bottom 32 + 992 = 1024 gives 12288.
  const AlertLimits limits = alertLimits(c.workArea, c.screen, c.dpi, c.dpi);
  EXPECT_EQ(limits.rightLimit, c.limits.rightLimit);
  EXPECT_EQ(limits.bottomLimit, c.limits.bottomLimit);
  EXPECT_EQ(limits.screenHeight, c.limits.screenHeight);

  // The window starts just below the work area, with its right edge on rightLimit, at the default
  // height of 2000 twips.
  const AlertRect start = initialAlertPlace(limits);
  EXPECT_EQ(start.top, limits.bottomLimit);  // just below the work area
  EXPECT_EQ(start.left + start.width, limits.rightLimit);
  EXPECT_EQ(start.height, 2000);

  AlertMotion motion(limits.bottomLimit, limits.screenHeight);
  motion.setCountdown(4, "News");
  motion.setMode(false, start.height);
  riseToRest(motion);
  // The resting rectangle is converted back to pixels. Its bottom-right must land exactly on the
  // work area's bottom-right, so rounding in either conversion would show here.
  const PixelRect rest =
      toPixels({start.left, motion.top(), start.width, start.height}, c.dpi, c.dpi);
  // An offset work area (the 120 dpi case) also checks that x and y are added.
  EXPECT_EQ(rest.x + rest.width, c.workArea.x + c.workArea.width);
  EXPECT_EQ(rest.y + rest.height, c.workArea.y + c.workArea.height);
}

INSTANTIATE_TEST_SUITE_P(Places, AlertPlacementTable,
                         ::testing::Values(PlacementCase{"panel_below_96dpi",
                                                         {0, 0, 800, 570},
                                                         {0, 0, 800, 600},
                                                         96,
                                                         {12000, 8550, 9000}},
                                           PlacementCase{"whole_screen_96dpi",
                                                         {0, 0, 1920, 1080},
                                                         {0, 0, 1920, 1080},
                                                         96,
                                                         {28800, 16200, 16200}},
                                           PlacementCase{"panel_left_and_top_120dpi",
                                                         {64, 32, 1216, 992},
                                                         {0, 0, 1280, 1024},
                                                         120,
                                                         {15360, 12288, 12288}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 22 + 60 + 15 = 97 pixels, converted at 15 twips per pixel at 96 dpi and 12 at 120 dpi.
TEST(AlertSize, AutoFitAddsFifteenPixelsBelowTheMessage) {
  EXPECT_EQ(autoFitHeight(22, 60, 96), 97 * 15);
  EXPECT_EQ(autoFitHeight(22, 60, 120), 97 * 12);
}

// --- Painting ---------------------------------------------------------------

QImage painted(const std::function<void(QPainter&, QSize)>& paint) {
  // The image is filled black first, so any pixel the painter leaves untouched reads black.
  QImage image(160, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  paint(painter, image.size());
  return image;
}

TEST(AlertPainting, CornerFillIsWhiteExceptTowardsTheBottomRight) {
  // As the assertions below show, this colour has red 255 and blue 192. The gradient is measured
  // on the blue channel, which runs from 255 (white) to 192, a span of 63.
  const QColor back = toQColor(0xC0FFFF);
  const QImage image = painted(
      [&](QPainter& p, QSize s) { paintAlertBackground(p, s, AlertFill::Corner, 1, back); });
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(159, 0), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(0, 99), QColor(Qt::white));
  const QColor corner = image.pixelColor(159, 99);
  // The tolerance allows for gradient sampling at the last pixel.
  EXPECT_NEAR(corner.blue(), 192, 4);
  EXPECT_EQ(corner.red(), 255);
  // Half way along the diagonal, half way between white and the colour.
  EXPECT_NEAR(image.pixelColor(80, 50).blue(), 224, 5);
  // The share of the colour is the smaller of x / W and y / H: 0.2 and 0.25 here.
  EXPECT_NEAR(image.pixelColor(150, 20).blue(), 255 - 0.2 * 63, 2);
  // At (40, 90) the share is the smaller of 40 / 160 and 90 / 100, which is 0.25.
  EXPECT_NEAR(image.pixelColor(40, 90).blue(), 255 - 0.25 * 63, 2);
}

// The tube runs vertically: the full colour at the top and bottom rows, white at mid-height, and
// half-way at y = 25, about 255 - 31.5, or 224.
TEST(AlertPainting, TubeFillIsColouredAtTopAndBottomAndWhiteInTheMiddle) {
  const QColor back = toQColor(0xC0FFFF);
  const QImage image =
      painted([&](QPainter& p, QSize s) { paintAlertBackground(p, s, AlertFill::Tube, 1, back); });
  EXPECT_NEAR(image.pixelColor(80, 0).blue(), 192, 4);
  EXPECT_NEAR(image.pixelColor(80, 99).blue(), 192, 4);
  EXPECT_GE(image.pixelColor(80, 50).blue(), 253);  // white, give or take the sampling
  EXPECT_NEAR(image.pixelColor(80, 25).blue(), 224, 3);
}

// A gradient argument of 0 fills every pixel with the plain colour, whichever fill is chosen.
TEST(AlertPainting, WithoutGradientsTheBackgroundIsPlain) {
  const QColor back = toQColor(0xC0FFFF);
  for (AlertFill fill : {AlertFill::Corner, AlertFill::Tube}) {
    const QImage image =
        painted([&](QPainter& p, QSize s) { paintAlertBackground(p, s, fill, 0, back); });
    for (QPoint at : {QPoint(0, 0), QPoint(80, 50), QPoint(159, 99)})
      EXPECT_EQ(image.pixelColor(at), back);
  }
}

// The rectangular frame draws a one-pixel face-coloured edge with a back-coloured ring just inside
// it. It leaves the interior unpainted, so the centre stays black.
TEST(AlertPainting, FramesAndShape) {
  const QColor face(Qt::gray), back = toQColor(0xC0FFFF);
  const QImage rect = painted(
      [&](QPainter& p, QSize s) { paintAlertFrame(p, s, AlertFrame::Rectangular, face, back); });
  for (QPoint at : {QPoint(0, 0), QPoint(159, 50), QPoint(80, 99), QPoint(0, 99)})
    EXPECT_EQ(rect.pixelColor(at), face) << at.x() << "," << at.y();
  for (QPoint at : {QPoint(1, 1), QPoint(158, 50), QPoint(80, 98), QPoint(1, 50)})
    EXPECT_EQ(rect.pixelColor(at), back) << at.x() << "," << at.y();
  EXPECT_EQ(rect.pixelColor(80, 50), QColor(Qt::black));  // not filled

  const QImage round = painted(
      [&](QPainter& p, QSize s) { paintAlertFrame(p, s, AlertFrame::Rounded, face, back); });
  EXPECT_EQ(round.pixelColor(80, 0), face);
  EXPECT_EQ(round.pixelColor(80, 1), back);
  // The rounded frame leaves corner pixels unpainted. alertShape cuts the same corners out of the
  // window mask, while the rectangular shape covers the whole size.
  EXPECT_EQ(round.pixelColor(0, 0), QColor(Qt::black));  // the corner is rounded off

  const QRegion shape = alertShape(QSize(160, 100), AlertFrame::Rounded);
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(QPoint(159, 99)));
  EXPECT_TRUE(shape.contains(QPoint(80, 0)));
  EXPECT_TRUE(shape.contains(QPoint(80, 50)));
  EXPECT_EQ(alertShape(QSize(160, 100), AlertFrame::Rectangular), QRegion(0, 0, 160, 100));
}

// --- The window -------------------------------------------------------------

// Runs the event loop until done() or timeoutMs; deferred deletions happen in it.
bool runUntil(const std::function<bool()>& done, int timeoutMs) {
  // The poll timer checks done() every 5 ms, and the single-shot limit quits the loop at the
  // timeout. done() is checked before exec, so an already-true condition returns without running
  // the loop. The final done() makes a timeout return false.
  QEventLoop loop;
  QTimer poll, limit;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(5);
  limit.setSingleShot(true);
  limit.start(timeoutMs);
  if (!done()) loop.exec();
  return done();
}

// The pointer over the pop-up: the countdown waits, a pop-up on its way out
// comes back, and let go it stays a while longer.
TEST(AlertHold, ThePointerOverThePopUpKeepsIt) {
  // A 1-second slide of 2000 twips rests on tick 41 and counts down to 0 on tick 140. So tick 10
  // is while rising, tick 50 is at rest, and tick 150 is while sinking.
  const struct {
    const char* name;
    int ticksBeforeHold;  // of a 1-second slide of a 2000-twip window
    int ticksHeld;
  } cases[] = {
      {"held_at_rest_waits", 50, 1000},
      {"held_on_its_way_out_comes_back", 150, 1000},
      {"held_while_rising_comes_to_rest", 10, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AlertMotion motion(kBottom, kScreen);
    motion.setCountdown(1, "News");
    motion.setMode(false, 2000);
    for (int i = 0; i < c.ticksBeforeHold; ++i) motion.tick();
    const int32_t before = motion.ticks();
    motion.hold(true);
    for (int i = 0; i < c.ticksHeld; ++i) ASSERT_FALSE(motion.tick().close) << "tick " << i;
    EXPECT_TRUE(motion.atRest());
    EXPECT_EQ(motion.top(), kBottom - 2000);
    // A sinking window's countdown is already 0. Holding it sets the countdown back to at least 1,
    // and no tick lowers it while held.
    EXPECT_EQ(motion.ticks(), std::max(before, 1)) << "no tick counted while held";
    motion.hold(false);
    // Releasing the hold gives the countdown at least kTicksAfterHold more ticks.
    EXPECT_GE(motion.ticks(), AlertMotion::kTicksAfterHold);
    // Clicked away under the pointer, it goes all the same.
    motion.hold(true);
    // A click during a hold sets the countdown to 0. Releasing and holding again does not restore
    // it.
    motion.click();
    motion.hold(false);
    motion.hold(true);
    EXPECT_EQ(motion.ticks(), 0);
  }
}

class AlertWindow : public ::testing::Test {
 protected:
  // Closing the single instance after each test means the next test's instance() starts a fresh
  // window.
  void TearDown() override {
    frmAlert::closeInstance();
    EXPECT_EQ(frmAlert::existingInstance(), nullptr);
  }
};

TEST_F(AlertWindow, AnnouncesRisesToTheBottomRightAndClosesOnAClick) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();

  frmAlert& alert = frmAlert::instance();
  EXPECT_EQ(&frmAlert::instance(), &alert);
  EXPECT_EQ(frmAlert::existingInstance(), &alert);
  const Qt::WindowFlags flags = alert.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  // The masked window type must be Tool, not just include the Tool bit.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(alert.testAttribute(Qt::WA_ShowWithoutActivating));

  // The fourth argument, true here, fits the height to the message. With it false, the height
  // stays, as ALongerMessageMakesATallerWindow shows.
  alert.DisplayMessage("Se han obtenido nuevas noticias de 'Canal'", 4, false, true, false,
                       0xC0FFFF, false);
  EXPECT_TRUE(alert.isVisible());
  EXPECT_EQ(alert.motion().ticks(), 400);
  EXPECT_EQ(alert.shownMessage(), "Se han obtenido nuevas noticias de 'Canal'");
  EXPECT_EQ(alert.width(), twipsToPixels(2400, screen->logicalDotsPerInchX()));
  // The height is the message rectangle's bottom (inclusive, hence + 1) plus 15 pixels.
  EXPECT_EQ(alert.height(), alert.messageRect().bottom() + 1 + 15);  // fitted to the message
  EXPECT_EQ(alert.geometry().right(), area.right());
  EXPECT_GE(alert.y(), area.bottom());  // starts below the work area

  // This runs the real timer. It waits up to 3 seconds for the window to rest.
  ASSERT_TRUE(runUntil([&] { return alert.motion().atRest(); }, 3000));
  EXPECT_EQ(alert.geometry().bottom(), area.bottom());
  EXPECT_EQ(alert.geometry().right(), area.right());

  clickAt(alert, alert.titleRect().center());
  clickAt(alert, alert.iconRect().center());
  // Clicks on the title and the icon leave the countdown running; only the message area ends it.
  EXPECT_GT(alert.motion().ticks(), 300);  // title and icon do not end the display
  clickAt(alert, alert.messageRect().center());
  EXPECT_EQ(alert.motion().ticks(), 0);

  // After sinking out of view, the window is deleted through the event loop, so existingInstance
  // becomes null. A later instance() builds a new window.
  ASSERT_TRUE(runUntil([] { return frmAlert::existingInstance() == nullptr; }, 3000));
  EXPECT_NE(&frmAlert::instance(), nullptr);  // a new one for the next announcement
}

TEST_F(AlertWindow, NewsTitlesLeadToTheirNewsAndTheLinkMarksThemRead) {
  frmAlert& alert = frmAlert::instance();
  int chosen = -1, markAll = 0;
  QObject::connect(&alert, &frmAlert::titleChosen, [&](int index) { chosen = index; });
  QObject::connect(&alert, &frmAlert::markAllReadChosen, [&] { ++markAll; });
  const AlertNews news{
      "New news from 'A'", {"<b>One</b>", "Two & three"}, "and 4 more", "Mark all as read"};
  alert.DisplayNews(news, 8, 0xC0FFFF);
  EXPECT_EQ(alert.shownNews(), news);
  EXPECT_EQ(alert.motion().ticks(), 800);
  // A news display widens the window beyond the plain message width.
  EXPECT_GT(alert.width(), twipsToPixels(alert::kWindow.width, alert.logicalDpiX()));
  ASSERT_FALSE(alert.newsTitleRect(1).isEmpty());
  // Only two titles are given, so index 2 has an empty rectangle.
  EXPECT_TRUE(alert.newsTitleRect(2).isEmpty());
  EXPECT_LT(alert.newsTitleRect(0).bottom(), alert.newsTitleRect(1).top());
  EXPECT_LE(alert.markAllReadRect().bottom(), alert.height()) << "the window fits its lines";
  clickAt(alert, alert.newsTitleRect(1).center());
  EXPECT_EQ(chosen, 1);
  // Choosing a title emits its index and ends the display.
  EXPECT_EQ(alert.motion().ticks(), 0) << "it has led there: it goes";
  alert.DisplayNews(news, 8, 0xC0FFFF);
  clickAt(alert, alert.markAllReadRect().center());
  EXPECT_EQ(markAll, 1);
  // A plain message afterwards lists no news and takes the narrow window.
  alert.DisplayMessage("Plain", 4, false, true, false, 0xC0FFFF, false);
  EXPECT_TRUE(alert.shownNews().titles.isEmpty());
  EXPECT_TRUE(alert.newsTitleRect(0).isEmpty());
  EXPECT_EQ(alert.width(), twipsToPixels(alert::kWindow.width, alert.logicalDpiX()));
}

TEST_F(AlertWindow, ALongerMessageMakesATallerWindow) {
  frmAlert& alert = frmAlert::instance();
  alert.DisplayMessage("Short", 4, false, true, false, 0xC0FFFF, false);
  const int shortHeight = alert.height();
  alert.DisplayMessage(
      "A message long enough to wrap over several lines of the pop-up's narrow label", 4, false,
      true, false, 0xC0FFFF, false);
  EXPECT_GT(alert.height(), shortHeight);
  EXPECT_EQ(alert.height(), alert.messageRect().bottom() + 1 + 15);

  // Without fitting the height stays.
  const int fitted = alert.height();
  // With the fourth argument false, the height fitted for the long message is kept.
  alert.DisplayMessage("Short", 4, false, false, false, 0xC0FFFF, false);
  EXPECT_EQ(alert.height(), fitted);
}

TEST_F(AlertWindow, StickyDisplayComesToRestWithoutCountingAndCloseInstanceEndsIt) {
  frmAlert& alert = frmAlert::instance();
  alert.DisplayMessage("News", 0, false, true, true, 0xC0FFFF, true);
  EXPECT_TRUE(alert.shownMessage().startsWith("(click here to close)\r\n"));
  // The tick that brings a window to rest also counts it down, unless it is sticky.
  ASSERT_TRUE(runUntil([&] { return alert.motion().atRest(); }, 3000));
  // The resting tick leaves a sticky window's countdown at 1, and the window stays visible until
  // closeInstance.
  EXPECT_EQ(alert.motion().ticks(), 1);
  EXPECT_TRUE(alert.isVisible());
  frmAlert::closeInstance();
  EXPECT_EQ(frmAlert::existingInstance(), nullptr);
}

// Writing true to CloseActivate ends a sticky display at once, even one that
// ignores clicks; writing false changes nothing; reading gives false.
TEST_F(AlertWindow, CloseActivateEndsAStickyDisplay) {
  // 0 seconds is sticky but clickable; -1 is sticky and ignores clicks. Both must end through
  // setCloseActivate(true).
  for (int seconds : {0, -1}) {
    SCOPED_TRACE(seconds);
    frmAlert& alert = frmAlert::instance();
    alert.DisplayMessage("News", seconds, false, true, false, 0xC0FFFF, false);
    ASSERT_TRUE(runUntil([&] { return alert.motion().atRest(); }, 3000));
    if (seconds < 0) {
      clickAt(alert, alert.messageRect().center());
      EXPECT_EQ(alert.motion().ticks(), 1) << "clicks are ignored";
    }
    alert.setCloseActivate(false);
    EXPECT_EQ(alert.motion().ticks(), 1);
    alert.setCloseActivate(true);
    EXPECT_EQ(alert.motion().ticks(), 0);
    // The getter reads false even right after true was written.
    EXPECT_FALSE(alert.CloseActivate());
    // It sinks out of view and closes.
    ASSERT_TRUE(runUntil([] { return frmAlert::existingInstance() == nullptr; }, 3000));
  }
}

}  // namespace
}  // namespace zp
