// The main of every window and control test: a QApplication on the offscreen
// platform, then the GoogleTest cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>

#include "mainwindow/NewsPageScheme.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The web engine's sandbox cannot run as root.
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
