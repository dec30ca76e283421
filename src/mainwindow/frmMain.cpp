// The main window's construction, start-up and shutdown, status line and messages.
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "controls/Colors.h"
#include "controls/Twips.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "controls/tray/clsSysTray.h"
#include "language/colLanguage.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/ChannelViews.h"
#include "mainwindow/PropertyDialog.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/RowThumbnails.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/WindowRecall.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "project/FailureText.h"
#include "project/ProjectCopies.h"
#include "project/Settings.h"
#include "project/TemporaryFiles.h"

void zpInitPictureResources();

namespace zp {
namespace {

constexpr int kRefreshIntervalMs = 45000;
constexpr uint32_t kWindowBack = 0xE0F0F0;
constexpr int kTreeWidth = 2700;   // twips
constexpr int kListHeight = 2200;  // twips

}  // namespace

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  zpInitPictureResources();
  siteIcons_ = new SiteIcons(this);
  connect(siteIcons_, &SiteIcons::iconFound, this, [this](const std::string& key) {
    if (QTreeWidgetItem* node = trvProjects_->nodeByKey(key)) channelNodes_->updatePicture(node);
  });
  setWindowTitle("Zorvik Pelrin");
  setObjectName("frmMain");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, toQColor(kWindowBack));
  setPalette(pal);
  setFont(QFont("Tahoma", 8));
  messageBox_ = [this](const QString& text, bool yesNo) {
    // Titles and addresses from feeds and files go into messages: never as markup.
    QMessageBox box(yesNo ? QMessageBox::Question : QMessageBox::Information, windowTitle(), text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    return box.exec() != QMessageBox::No;
  };
  dialogRunner_ = [this](PropertyDialog& dialog) { dialog.showModal(this); };
  chooser_ = [this](const QString& text, const QStringList& choices) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    box.setTextFormat(Qt::PlainText);  // the reason may quote the file
    std::vector<QAbstractButton*> buttons;
    for (const QString& choice : choices)
      buttons.push_back(box.addButton(choice, QMessageBox::AcceptRole));
    box.setEscapeButton(buttons.back());  // the last choice is quitting
    box.exec();
    const auto at = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
  };
  tmrMergeRSS_ = new QTimer(this);
  connect(tmrMergeRSS_, &QTimer::timeout, this, &frmMain::refreshNextChannel);
  buildControls();
  // The news rows' pictures: the list asks while it paints, and paints again
  // as they arrive.
  rowThumbnails_ = new RowThumbnails(this);
  lsmRSS_->setThumbnails([this](const std::string& address, QSize size) {
    return rowThumbnails_->picture(address, size);
  });
  connect(rowThumbnails_, &RowThumbnails::arrived, lsmRSS_, [this] { lsmRSS_->update(); });
  channelNodes_ = new ChannelNodes(
      trvProjects_, siteIcons_, [this](int index) { return picture(index); },
      [this] { return pictureSize(); }, [this] { return organisedProject(); }, this);
  // The header names the shown channel as its node does, count included.
  connect(channelNodes_, &ChannelNodes::captionChanged, this,
          [this](const std::string& key, const QString& text) {
            if (reading_ && key == reading_->shownKey()) lblHeader_->setCaption(text);
          });
  smartNodes_ = new SmartFolderNodes(
      trvProjects_, [this] { return organisedProject(); }, this);
  connect(smartNodes_, &SmartFolderNodes::captionChanged, this,
          [this](const std::string& key, const QString& text) {
            if (reading_ && key == reading_->shownKey()) lblHeader_->setCaption(text);
          });
  connect(smartNodes_, &SmartFolderNodes::shownChanged, this, [this](SmartFolder folder, bool on) {
    (folder == SmartFolder::unread    ? settings_.showAllUnread
     : folder == SmartFolder::starred ? settings_.showStarred
                                      : settings_.showToday) = on;
    if (const Status written = writeSettings(settingsPath(), settings_); !written)
      setStatusText(QString::fromStdString(describeFailure(written)));
  });
  connect(channelNodes_, &ChannelNodes::totalChanged, smartNodes_,
          qOverload<int>(&SmartFolderNodes::recount));
  // The window's title and the tray say how many news are new in all.
  connect(channelNodes_, &ChannelNodes::totalChanged, this, [this](int total) {
    setWindowTitle(total > 0 ? QStringLiteral("Zorvik Pelrin (%1)").arg(total)
                             : QStringLiteral("Zorvik Pelrin"));
    if (objSysTray_) objSysTray_->setToolTip(windowTitle());
  });
  buildToolbar();
  buildMenus();
  buildRefreshControls();
  buildScheduleControls();
  connectEvents();
  buildReadingControls();
  buildSearchControls();
  buildAnnouncer();
  buildOrganiseControls();
  buildWindowMenus();
  resize(twipsToPixels(8490, logicalDpiX()), twipsToPixels(7155, logicalDpiY()));
  // The dividers start where the tree and the list are comfortable to read.
  layoutWindow();
  splVertical_->setSpliterLeft(kTreeWidth);
  splHorizontal_->setSpliterTop(kListHeight);
  layoutWindow();
}

frmMain::~frmMain() { tmrMergeRSS_->stop(); }

bool frmMain::message(const QString& text, bool yesNo) {
  // A message box waits for the user: outcomes that come meanwhile wait for it.
  refresh_->holdOutcomes(true);
  const bool yes = messageBox_(text, yesNo);
  refresh_->holdOutcomes(false);
  return yes;
}

QString frmMain::text(int id, const char* builtIn) const {
  return QString::fromStdString(objLanguage().searchItem("frmMain", id, builtIn));
}

QString frmMain::objLanguageText(int id, const char* builtIn, const std::string& value) const {
  return QString::fromStdString(objLanguage().searchItemValue("frmMain", id, builtIn, {value}));
}

void frmMain::initApplication() {
  restoreWindowPlacement();
  objSysTray_ = std::make_unique<clsSysTray>();
  objSysTray_->setSourceWindow(this);
  objSysTray_->setIcon(windowIcon());
  objSysTray_->setToolTip(windowTitle());
  connect(objSysTray_.get(), &clsSysTray::DblClick, this,
          [this](int button, int, float, float) { onTrayDblClick(button); });
  connect(objSysTray_.get(), &clsSysTray::MouseDown, this,
          [this](int button, int, float, float) { onTrayMouseDown(button); });
  connect(objSysTray_.get(), &clsSysTray::MouseUp, this,
          [this](int button, int, float, float) { onTrayMouseUp(button); });
  const SettingsRead settings = readSettings(settingsPath());
  loadLanguage(languageFileOf(settings.settings.language));
  loadTexts();
  setStatusText("");  // in the catalogue's language before any question at start-up
  loadImages();
  iconSet_ = 1;
  lsmRSS_->setPictures(imlRSS1_);
  loadButtons();
  lblHeader_->setPicture(windowIcon().pixmap(16, 16));
  removeOrphanedTemporaryFiles();  // what a killed run left behind
  loadSettings(settings);
  schedule_->load(WindowSchedule::defaultPath());
  loadProject();
  fetchNeverFetchedChannels();  // a new project fills itself without clicks
  trimChannelsAtStart();
  enableRefresh(!readOnly_);
  showStatus("");
  if (readOnly_) notice(readOnlyText());  // the status line keeps saying it
}

void frmMain::notice(const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();  // the window goes on meanwhile
}

void frmMain::enableRefresh(bool enabled) {
  tmrMergeRSS_->setInterval(kRefreshIntervalMs);
  if (enabled && !closing_)
    tmrMergeRSS_->start();
  else
    tmrMergeRSS_->stop();
}

void frmMain::loadLanguage(const std::string& path) {
  objLanguage().initLanguage(path, "Velmora", "1.0.0");
}

void frmMain::loadProject() {
  reading_->setLoading(true);
  brwRSS_->navigate("about:blank");
  if (project_) project_->Clear();
  project_ = std::make_unique<clsProject>();
  reading_->showItem("", "");
  const std::string path = projectFilePath();
  if (const Status loaded = project_->Load(path); !loaded) {
    if (fileExists(path))
      chooseAfterFailedLoad(loaded);  // never written over unasked
    else
      message(text(9, "Error al cargar el archivo de definición"));
  }
  loadTree();
  startSearchIndex();
  reading_->setLoading(false);
}

void frmMain::chooseAfterFailedLoad(const Status& why) {
  projectHeld_ = true;
  const std::string path = projectFilePath();
  colLanguage& lang = objLanguage();
  auto entry = [&lang](int id, const char* builtIn) {
    return QString::fromStdString(lang.searchItem("ProjectFile", id, builtIn));
  };
  // The newest copy that loads; the choice is offered only when there is one.
  std::string good;
  for (const std::string& copy : projectCopies(path)) {
    clsProject probe;
    if (probe.Load(copy)) {
      good = copy;
      break;
    }
  }
  QStringList choices;
  if (!good.empty()) choices << entry(2, "Abrir la última copia buena");
  choices << entry(3, "Empezar un proyecto vacío") << entry(4, "Salir");
  refresh_->holdOutcomes(true);
  const int chosen = chooser_(
      QString::fromStdString(lang.searchItemValue(
          "ProjectFile", 1,
          "El archivo del proyecto %1 no se puede leer: %2.\n\nNo se guarda nada hasta que "
          "elija cómo seguir.",
          {path, describeFailure(why)})),
      choices);
  refresh_->holdOutcomes(false);
  const int quit = static_cast<int>(choices.size()) - 1;
  if (chosen < 0 || chosen >= quit) {           // closing the question is no choice either
    project_ = std::make_unique<clsProject>();  // what was read before the fault is not fetched
    QTimer::singleShot(0, this, &frmMain::closeApplication);
    return;
  }
  std::string movedTo;
  if (const Status moved = moveProjectAside(path, nowStamp(), movedTo); !moved) {
    message(QString::fromStdString(
        lang.searchItemValue("ProjectFile", 7, "El archivo ilegible no se ha podido apartar: %1",
                             {describeFailure(moved)})));
    return;  // still held: nothing is written over it
  }
  project_ = std::make_unique<clsProject>();
  const bool fromCopy = !good.empty() && chosen == 0;
  std::string bytes;
  if (fromCopy && readFile(good, bytes) && writeFileAtomically(path, bytes) &&
      project_->Load(path)) {
    projectHeld_ = false;
    message(QString::fromStdString(lang.searchItemValue(
        "ProjectFile", 6, "Se ha abierto la copia %1; el archivo ilegible se ha guardado como %2.",
        {good, movedTo})));
    return;
  }
  project_ = std::make_unique<clsProject>();  // empty, as chosen (or as the copy left it)
  projectHeld_ = false;
  message(QString::fromStdString(lang.searchItemValue(
      "ProjectFile", 5, "El archivo ilegible se ha guardado como %1.", {movedTo})));
}

void frmMain::setReadOnly() {
  readOnly_ = true;
  moveNewsPageToScratch();  // the pages still show
  refresh_->refuse(readOnlyText());
}

QString frmMain::readOnlyText() const {
  return QString::fromStdString(objLanguage().searchItemValue(
      "ProjectFile", 9,
      "Solo lectura: no se puede escribir en la carpeta %1, así que los cambios y las noticias "
      "nuevas no se pueden guardar.",
      {programFolder()}));
}

void frmMain::saveProject() {
  if (readOnly_) {
    setStatusText(readOnlyText());
    return;
  }
  if (projectHeld_) {
    setStatusText(QString::fromStdString(objLanguage().searchItem(
        "ProjectFile", 8, "El proyecto no se guarda mientras su archivo no se pueda leer.")));
    return;
  }
  if (const Status saved = project_->Save(projectFilePath()); saved)
    emit projectSaved();
  else
    message(text(16, "Error al grabar el archivo de proyecto") + ": " +
            QString::fromStdString(describeFailure(saved)));
}

void frmMain::setStatusText(const QString& status) {
  // With nothing to say, a refresh under way says how far it is.
  QString shown = status.isEmpty() ? refresh_->progress() : status;
  if (shown.isEmpty()) shown = readOnly_ ? readOnlyText() : text(8, "Preparado ...");
  lblStatus_->setText("  " + shown);
}

void frmMain::showStatus(const QString& status) { setStatusText(status); }

void frmMain::closeApplication() {
  enableRefresh(false);
  if (frmAlert::existingInstance()) frmAlert::closeInstance();
  if (closing_) return;  // the window's own close runs this a second time
  closing_ = true;
  saveWindowMemory();
  // Transfers end at once; a merge under way finishes its file on the
  // engine's worker and is not reported.
  refresh_->stopAll();
  if (!readOnly_) schedule_->saveNow();  // a small file: the next start need not fetch it all
  siteIcons_->stop();                    // an icon look ends within a tenth of a second
  rowThumbnails_->stop();
  objSysTray_.reset();
  close();
  emit applicationClosed();
}

void frmMain::closeEvent(QCloseEvent* event) {
  closeApplication();
  event->accept();
}

void frmMain::showAlert(const QString& messageText) {
  frmAlert::instance().DisplayMessage(messageText, 4, false, true, false, 0xC0FFFF, false);
}

}  // namespace zp
