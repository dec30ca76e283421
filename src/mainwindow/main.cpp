// Zorvik Pelrin: the news reader's window.
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "base/DataLocations.h"
#include "language/colLanguage.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/frmMain.h"

int main(int argc, char** argv) {
  // The web engine's sandbox cannot run as root; only then is it switched off.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zorvik Pelrin");
  QApplication::setQuitOnLastWindowClosed(false);  // minimised to the tray, the window is hidden
  // One window per program folder: a second start brings the first forward.
  zp::SingleInstance instance;
  if (!instance.start()) {
    if (instance.otherWindowAsked()) return 0;  // that window comes forward
    zp::objLanguage().initLanguage(zp::languageFilePath(), "Velmora", "1.0.0");
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(),
                    QString::fromStdString(zp::objLanguage().searchItemValue(
                        "Failures", 26,
                        "Zorvik Pelrin no puede abrir la carpeta %1: una orden de "
                        "zorvik-pelrin-cli la está usando, o no se puede escribir en ella. "
                        "Inténtelo de nuevo en un momento.",
                        {zp::programFolder()})),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // the folder's name is no markup
    box.exec();
    return 1;
  }
  zp::frmMain window;
  QObject::connect(&instance, &zp::SingleInstance::activationRequested, &window,
                   &zp::frmMain::bringToFront);
  window.setWindowIcon(QIcon(":/pictures/program-icon.png"));
  QApplication::setWindowIcon(window.windowIcon());
  QObject::connect(&window, &zp::frmMain::applicationClosed, &app, &QCoreApplication::quit);
  window.restoreWindowPlacement();  // before it shows, so it does not jump
  window.show();
  window.initApplication();
  return app.exec();
}
