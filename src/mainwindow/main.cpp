// Zorvik Pelrin: the news reader's window.
#include <unistd.h>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "base/DataLocations.h"
#include "language/colLanguage.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/frmMain.h"

namespace {

// A command that writes ends within seconds: a start meanwhile waits for it.
constexpr int kWaitForCommandMs = 5000;

// The folder stays held: the user learns by whom, and the program ends.
void sayHeld(long holder) {
  zp::objLanguage().initLanguage(zp::languageFilePath(), "Velmora", "1.0.0");
  auto* box = new QMessageBox(
      QMessageBox::Warning, QApplication::applicationName(),
      QString::fromStdString(zp::objLanguage().searchItemValue(
          "Failures", 26,
          "Zorvik Pelrin no puede abrir la carpeta %1: una orden de zorvik-pelrin-cli "
          "(proceso %2) la está usando. Inténtelo de nuevo cuando termine.",
          {zp::programFolder(), holder > 0 ? std::to_string(holder) : "?"})),
      QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText);  // the folder's name is no markup
  QObject::connect(box, &QMessageBox::finished, [] { QCoreApplication::exit(1); });
  box->open();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();
  QApplication app(argc, argv);
  // The desktop's palette is known now, and no page is made yet.
  const QByteArray flags =
      zp::webEngineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                         qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"),
                         QApplication::palette(), geteuid() == 0);
  if (!flags.isEmpty()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  QApplication::setApplicationName("Zorvik Pelrin");
  QApplication::setQuitOnLastWindowClosed(false);  // minimised to the tray, the window is hidden
  // One window per program folder: a second start brings the first forward.
  zp::SingleInstance instance;
  std::unique_ptr<zp::frmMain> window;
  auto started = [&](zp::SingleInstance::Outcome outcome) {
    using Outcome = zp::SingleInstance::Outcome;
    if (outcome == Outcome::otherWindow) {  // that window comes forward
      QCoreApplication::exit(0);
      return;
    }
    if (outcome == Outcome::held) {
      sayHeld(instance.holder());
      return;
    }
    window = std::make_unique<zp::frmMain>();
    QObject::connect(&instance, &zp::SingleInstance::activationRequested, window.get(),
                     &zp::frmMain::bringToFront);
    window->setWindowIcon(QIcon(":/pictures/program-icon.png"));
    QApplication::setWindowIcon(window->windowIcon());
    QObject::connect(window.get(), &zp::frmMain::applicationClosed, &app, &QCoreApplication::quit);
    if (outcome == Outcome::readOnly) window->setReadOnly();
    window->restoreWindowPlacement();  // before it shows, so it does not jump
    // Started hidden, the window goes to the tray as a minimised one does;
    // once more after a remembered maximised state has been put back, which
    // would otherwise bring it up.
    const bool hidden = window->startsHidden();
    if (hidden)
      window->showMinimized();
    else
      window->show();
    window->initApplication();
    if (hidden)
      QTimer::singleShot(0, window.get(), [shown = window.get()] {
        shown->setWindowState(shown->windowState() | Qt::WindowMinimized);
      });
  };
  // From the event loop, so that every outcome may end it.
  QTimer::singleShot(0, &app, [&] { instance.startWhenFree(kWaitForCommandMs, started); });
  const int status = app.exec();
  window.reset();  // before the application it lives in
  return status;
}
