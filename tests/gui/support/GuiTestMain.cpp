// The main of every window and control test: a QApplication on the offscreen
// platform, then the GoogleTest cases, all in one process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "controls/popup/frmAlert.h"
#include "language/colLanguage.h"
#include "mainwindow/NewsPageScheme.h"
#include "support/TestSupport.h"

namespace {

// The cases share the process, so each one starts from what a fresh start of
// the program has: the language catalogue keeps the texts it read for the
// rest of the run, and the pop-up is one for the whole process.
class FreshProcessState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    zp::objLanguage() = zp::colLanguage();
    zp::frmAlert::closeInstance();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { zp::frmAlert::closeInstance(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The web engine's sandbox cannot run as root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  // The window's password vault takes its key folder from XDG_CONFIG_HOME once
  // per process: one folder for all the cases, never the user's own.
  zp::test::TempDir config;
  setenv("XDG_CONFIG_HOME", config.str().c_str(), 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
  return RUN_ALL_TESTS();
}
