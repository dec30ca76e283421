// One window per program folder: a second start finds the folder taken and
// brings the first window forward.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/SingleInstance.h"

namespace zp {
namespace {

TEST(SingleInstance, ASecondStartAsksTheFirstToShowAndGivesWay) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  SingleInstance first;
  ASSERT_TRUE(first.start());
  int asked = 0;
  QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++asked; });
  {
    SingleInstance second;
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(second.otherWindowAsked());
  }
  EXPECT_TRUE(test::WindowFixture::waitFor([&] { return asked == 1; }));

  // Another folder is another program's.
  test::TempDir other;
  setProgramFolder(other.str());
  SingleInstance elsewhere;
  EXPECT_TRUE(elsewhere.start());
}

// A command of the companion holds the folder and no window answers: the
// start gives way and knows it has to say so.
TEST(SingleInstance, AFolderHeldByAnotherProgramIsNoWindowToAsk) {
  test::TempDir dir;
  setProgramFolder(dir.str());
  const std::unique_ptr<ProgramLock> command = ProgramLock::tryTake();
  ASSERT_TRUE(command);
  SingleInstance start;
  EXPECT_FALSE(start.start());
  EXPECT_FALSE(start.otherWindowAsked());
}

TEST(SingleInstance, TheWindowComesBackFromMinimised) {
  test::WindowFixture f;
  f.writeProject("");
  frmMain& w = f.start();
  w.showMinimized();
  ASSERT_TRUE(f.waitFor([&] { return w.isMinimized() || !w.isVisible(); }));
  w.bringToFront();
  EXPECT_TRUE(f.waitFor([&] { return w.isVisible() && !w.isMinimized(); }));
}

}  // namespace
}  // namespace zp
