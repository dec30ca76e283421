// The tray icon: what its operations do to the icon and the window, the
// events raised for the icon's mouse actions, and dropped notifications.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "controls/tray/clsSysTray.h"

namespace zp {
namespace {

// A solid red 16 by 16 pixmap, so the fixture's tray has a real icon and a replacement can later
// be told apart by its colour.
QIcon redIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  return QIcon(pixmap);
}

// One signal as the fixture recorded it: its name and its first argument, the button, which is 1
// for the left button and 2 for the right in the cases below. The defaulted == lets whole
// sequences be compared, and operator<< lets gtest print them on a mismatch.
struct Event {
  std::string name;
  int button;
  bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Event& e) {
  return os << e.name << "(" << e.button << ")";
}

// A main window with its tray object, as the program sets them up.
struct TrayFixture {
  // The callable handed to the tray answers whether a notification area exists, so each case
  // chooses a tray or none. The window is shown before the tray is told of it, and the three
  // connections record every DblClick, MouseDown and MouseUp, keeping only the button.
  explicit TrayFixture(bool trayAvailable)
      : tray(nullptr, [trayAvailable] { return trayAvailable; }) {
    window.setWindowTitle("Zorvik Pelrin");
    window.resize(300, 200);
    window.show();
    tray.setSourceWindow(&window);
    tray.setIcon(redIcon());
    tray.setToolTip("Zorvik Pelrin");
    QObject::connect(&tray, &clsSysTray::DblClick, [this](int b, int, float, float) {
      events.push_back({"DblClick", b});
    });
    QObject::connect(&tray, &clsSysTray::MouseDown, [this](int b, int, float, float) {
      events.push_back({"MouseDown", b});
    });
    QObject::connect(&tray, &clsSysTray::MouseUp, [this](int b, int, float, float) {
      events.push_back({"MouseUp", b});
    });
  }
  // The window is minimised before MinToSysTray runs. With a tray the call then hides the window
  // and shows the icon; without one the window stays minimised and visible.
  void minimise() {
    window.showMinimized();
    tray.MinToSysTray();
  }

  // Declared before tray, so it is built first and destroyed last, and the pointer passed to
  // setSourceWindow stays valid for the tray's whole life.
  QWidget window;
  clsSysTray tray;
  std::vector<Event> events;
};

// The notification area reports a double click on the icon as the icon's
// activation; by default that brings the hidden window back.
TEST(SysTray, RestoresOnDoubleClick) {
  QWidget window;
  window.show();
  // Built without the fixture: no icon is set and no signals are recorded, and the availability
  // callable always says that a tray exists.
  clsSysTray tray(nullptr, [] { return true; });
  tray.setSourceWindow(&window);
  window.showMinimized();
  tray.MinToSysTray();
  ASSERT_FALSE(window.isVisible());
  // The QSystemTrayIcon is a child object of the tray, so emitting its activated signal takes the
  // same path as a real double click from the notification area.
  auto* icon = tray.findChild<QSystemTrayIcon*>();
  ASSERT_NE(icon, nullptr);

  emit icon->activated(QSystemTrayIcon::DoubleClick);

  EXPECT_TRUE(window.isVisible());
  // The default restore maximises the window, whatever state it had before it was minimised; here
  // it had been shown normal.
  EXPECT_EQ(window.windowState(), Qt::WindowMaximized);
  EXPECT_FALSE(tray.isInSysTray());
}

// One row of the table: whether a tray is available, what to do to a fresh fixture, and the icon,
// visibility, window state and events expected afterwards.
struct OperationCase {
  const char* name;
  bool trayAvailable;
  std::function<void(TrayFixture&)> operation;
  bool iconShown;
  bool windowVisible;
  Qt::WindowStates windowState;
  std::vector<Event> events;
};

// Only the name is printed, so a failing row is reported by its name.
std::ostream& operator<<(std::ostream& os, const OperationCase& c) { return os << c.name; }

class TrayOperations : public ::testing::TestWithParam<OperationCase> {};

TEST_P(TrayOperations, IconWindowAndEvents) {
  const OperationCase& c = GetParam();
  // Each row gets a fresh fixture, so no icon, window state or event carries over from one row to
  // the next.
  TrayFixture f(c.trayAvailable);
  c.operation(f);
  EXPECT_EQ(f.tray.isInSysTray(), c.iconShown);
  EXPECT_EQ(f.window.isVisible(), c.windowVisible);
  EXPECT_EQ(f.window.windowState(), c.windowState);
  EXPECT_EQ(f.events, c.events);
}

using T = TrayFixture;
// The last argument names each instance after its row, so every name must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Operations, TrayOperations,
    ::testing::Values(OperationCase{"icon_in",
                                    true,
                                    [](T& f) { f.tray.IconInSysTray(); },
                                    true,
                                    true,
                                    Qt::WindowNoState,
                                    {}},
                      OperationCase{"icon_out",
                                    true,
                                    [](T& f) {
                                      f.tray.IconInSysTray();
                                      f.tray.RemoveFromSysTray();
                                    },
                                    false,
                                    true,
                                    Qt::WindowNoState,
                                    {}},
                      OperationCase{"remove_without_icon",
                                    true,
                                    [](T& f) { f.tray.RemoveFromSysTray(); },
                                    false,
                                    true,
                                    Qt::WindowNoState,
                                    {}},
                      OperationCase{"minimise_with_tray_hides_window",
                                    true,
                                    [](T& f) { f.minimise(); },
                                    true,
                                    false,
                                    Qt::WindowMinimized,
                                    {}},
                      OperationCase{"minimise_without_tray_stays_on_task_bar",
                                    false,
                                    [](T& f) { f.minimise(); },
                                    false,
                                    true,
                                    Qt::WindowMinimized,
                                    {}},
                      OperationCase{"left_double_click_restores_maximised",
                                    true,
                                    [](T& f) {
                                      // After minimising, a left double click restores the window
                                      // maximised, takes the icon out, and still raises DblClick
                                      // with button 1.
                                      f.minimise();
                                      f.tray.activate(QSystemTrayIcon::DoubleClick);
                                    },
                                    false,
                                    true,
                                    Qt::WindowMaximized,
                                    {{"DblClick", 1}}},
                      OperationCase{"left_double_click_without_default_only_raises",
                                    true,
                                    [](T& f) {
                                      // Turning the default off before minimising leaves the
                                      // double click only raising its event: the window stays
                                      // hidden and minimised, and the icon stays.
                                      f.tray.setDefaultDblClk(false);
                                      f.minimise();
                                      f.tray.activate(QSystemTrayIcon::DoubleClick);
                                    },
                                    true,
                                    false,
                                    Qt::WindowMinimized,
                                    {{"DblClick", 1}}},
                      OperationCase{"right_double_click_does_not_restore",
                                    true,
                                    [](T& f) {
                                      f.minimise();
                                      // A raw notification: a right double click raises DblClick
                                      // with button 2, but only the left one restores.
                                      f.tray.notify(clsSysTray::kRightButtonDoubleClick);
                                    },
                                    true,
                                    false,
                                    Qt::WindowMinimized,
                                    {{"DblClick", 2}}},
                      OperationCase{"right_click_does_not_restore",
                                    true,
                                    [](T& f) {
                                      f.minimise();
                                      // One right-click activation is raised as a MouseDown and
                                      // MouseUp pair, both with button 2; the Trigger row below
                                      // does the same for button 1.
                                      f.tray.activate(QSystemTrayIcon::Context);
                                    },
                                    true,
                                    false,
                                    Qt::WindowMinimized,
                                    {{"MouseDown", 2}, {"MouseUp", 2}}},
                      OperationCase{"left_click",
                                    true,
                                    [](T& f) {
                                      f.minimise();
                                      f.tray.activate(QSystemTrayIcon::Trigger);
                                    },
                                    true,
                                    false,
                                    Qt::WindowMinimized,
                                    {{"MouseDown", 1}, {"MouseUp", 1}}},
                      OperationCase{"middle_click_raises_nothing",
                                    true,
                                    [](T& f) { f.tray.activate(QSystemTrayIcon::MiddleClick); },
                                    false,
                                    true,
                                    Qt::WindowNoState,
                                    {}},
                      OperationCase{"single_notifications",
                                    true,
                                    [](T& f) {
                                      // Each raw single notification raises exactly one signal, in
                                      // the order sent: right button up gives MouseUp(2), left
                                      // button down gives MouseDown(1).
                                      f.tray.notify(clsSysTray::kRightButtonUp);
                                      f.tray.notify(clsSysTray::kLeftButtonDown);
                                    },
                                    false,
                                    true,
                                    Qt::WindowNoState,
                                    {{"MouseUp", 2}, {"MouseDown", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ToolTip() keeps the whole text and only shownToolTip() is cut: 10 and 63 characters pass whole,
// while 64 and 200 come out as 63.
TEST(SysTray, ToolTipIsCutTo63CharactersForTheNotificationArea) {
  struct Case {
    int length;
    int shown;
  };
  for (const Case c : {Case{10, 10}, Case{63, 63}, Case{64, 63}, Case{200, 63}}) {
    TrayFixture f(true);
    const QString tip(c.length, QChar('x'));
    f.tray.ChangeToolTip(tip);
    EXPECT_EQ(f.tray.ToolTip(), tip) << c.length;
    EXPECT_EQ(f.tray.shownToolTip(), tip.left(c.shown)) << c.length;
  }
  // A character outside the basic plane is not split in half.
  TrayFixture f(true);
  // 62 x's and a character stored as two UTF-16 units make 64 units. A cut at 63 would leave half
  // of the pair, so the shown tip stops at 62.
  const QString tip = QString(62, QChar('x')) + QString::fromUtf8("\xF0\x9F\x93\xB0");
  f.tray.setToolTip(tip);
  EXPECT_EQ(f.tray.shownToolTip(), QString(62, QChar('x')));
}

TEST(SysTray, ToolTipBecomesTheCaptionOnlyOfAMinimisedWindow) {
  // There is no tray, so minimising keeps the window on the task bar, where its caption is what is
  // seen.
  TrayFixture f(false);
  // While the window is shown, a tool tip change leaves the title as the fixture set it.
  f.tray.ChangeToolTip("Shown");
  EXPECT_EQ(f.window.windowTitle(), "Zorvik Pelrin");
  f.minimise();
  f.tray.ChangeToolTip("Minimised");
  EXPECT_EQ(f.window.windowTitle(), "Minimised");
}

TEST(SysTray, IconChangesAreKept) {
  TrayFixture f(true);
  QPixmap blue(16, 16);
  blue.fill(Qt::blue);
  // The centre pixel of a 16 by 16 rendering must be blue rather than the fixture's red.
  f.tray.ChangeIcon(QIcon(blue));
  EXPECT_EQ(f.tray.Icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
}

TEST(SysTray, NotificationsArrivingWhileAHandlerRunsAreDropped) {
  TrayFixture f(true);
  f.minimise();
  // Counts the handler's runs. nested++ yields 0 only the first time, so the body below runs once,
  // and only for the right button.
  int nested = 0;
  // Connected after the fixture's own MouseDown slot, and Qt calls slots in connection order, so
  // MouseDown(2) is recorded before this handler runs.
  QObject::connect(&f.tray, &clsSysTray::MouseDown, [&](int button, int, float, float) {
    if (button != 2 || nested++) return;
    // The tray menu would be open here; the icon keeps reporting.
    f.tray.activate(QSystemTrayIcon::DoubleClick);
    f.tray.notify(clsSysTray::kLeftButtonDown);
  });
  f.tray.activate(QSystemTrayIcon::Context);
  EXPECT_EQ(f.events, (std::vector<Event>{{"MouseDown", 2}, {"MouseUp", 2}}));
  EXPECT_FALSE(f.window.isVisible());  // the dropped double-click restored nothing

  // Once the handler has returned, notifications are handled again.
  f.tray.activate(QSystemTrayIcon::DoubleClick);
  // The same double click, now outside any handler, is recorded and restores the window.
  EXPECT_EQ(f.events.back(), (Event{"DblClick", 1}));
  EXPECT_TRUE(f.window.isVisible());
}

}  // namespace
}  // namespace zp
