// Zorvik Pelrin: the news reader's window.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>
#include <iostream>
#include <memory>

#include "base/CommandLine.h"
#include "base/DataLocations.h"
#include "language/colLanguage.h"
#include "mainwindow/AboutDialog.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "project/CommandLineHelp.h"
#include "project/Settings.h"

namespace {

constexpr const char* kName = "zorvik-pelrin";

// --version names the libraries too, as "About" does.
std::string libraryLines() {
  zp::colLanguage& catalogue = zp::objLanguage();
  std::string lines = catalogue.searchItem("Menus", 26, "Bibliotecas:") + "\n";
  for (const zp::LibraryNotice& library : zp::libraryNotices())
    lines +=
        "  " +
        catalogue.searchItemValue("Menus", 27, "%1 %2, licencia %3",
                                  {library.name, library.version.toStdString(), library.licence}) +
        "\n";
  return lines;
}

// --help, --version and a refused command line are answered without a
// window; -1 when the window is to start.
int answerAlone(const zp::CommandLine& line) {
  if (line.action == zp::CommandLine::Action::run) return -1;
  zp::objLanguage().initLanguage(
      zp::languageFileOf(zp::readSettings(zp::settingsPath()).settings.language), "Velmora",
      "1.0.0");
  const std::string more =
      line.action == zp::CommandLine::Action::version ? libraryLines() : std::string();
  return zp::answerCommandLine(line, zp::Program::window, kName, more, std::cout, std::cerr);
}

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
  const zp::CommandLine line =
      zp::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), zp::windowRules());
  zp::useLocations(zp::decideLocations(zp::processLocationInputs(line.dataFolder)));
  if (const int answered = answerAlone(line); answered >= 0) return answered;
  // An installed program's first start; a folder that cannot be made or
  // written opens read-only, as the lock finds.
  static_cast<void>(zp::prepareDataFolder());
  const std::string address =
      line.arguments.empty()
          ? std::string()
          : zp::channelAddressOf(line.arguments.front(), QDir::currentPath().toStdString());
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();
  QApplication app(argc, argv);
  // The desktop's palette is known now, and no page is made yet.
  const QByteArray flags = zp::webEngineFlags(
      qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
      qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"), QApplication::palette(),
      geteuid() == 0, zp::platformHasGpu(QGuiApplication::platformName()));
  if (!flags.isEmpty()) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  QApplication::setApplicationName("Zorvik Pelrin");
  QApplication::setQuitOnLastWindowClosed(false);  // minimised to the tray, the window is hidden
  // One window per data folder: a second start hands the first its request.
  zp::SingleInstance instance;
  instance.setRefreshAll(line.refreshAll);
  instance.setChannelAddress(QString::fromStdString(address));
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
    QObject::connect(&instance, &zp::SingleInstance::refreshAllRequested, window.get(),
                     &zp::frmMain::refreshEveryChannel);
    // From the event loop: the socket's handler is not kept waiting by the dialog.
    QObject::connect(
        &instance, &zp::SingleInstance::channelAddressHanded, window.get(),
        [shown = window.get()](const QString& handed) {
          shown->newChannelAt(handed.toStdString());
        },
        Qt::QueuedConnection);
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
    if (line.refreshAll) window->refreshEveryChannel();
    if (!address.empty())
      QTimer::singleShot(0, window.get(),
                         [shown = window.get(), address] { shown->newChannelAt(address); });
    if (hidden)
      QTimer::singleShot(0, window.get(), [shown = window.get()] {
        shown->setWindowState(shown->windowState() | Qt::WindowMinimized);
      });
  };
  // From the event loop, so that every outcome may end it.
  QTimer::singleShot(0, &app, [&] { instance.startWhenFree(kWaitForCommandMs, started); });
  const int status = app.exec();
  window.reset();                   // before the application it lives in
  zp::workerPool()->waitForDone();  // no job outlives what it reads from
  return status;
}
