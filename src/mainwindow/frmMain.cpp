// The main window's construction, start-up and shutdown, status line and messages.
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "base/DataLocations.h"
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
#include "mainwindow/PropertyDialog.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WindowRecall.h"
#include "mainwindow/WindowRefresh.h"
#include "project/FailureText.h"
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
  tmrMergeRSS_ = new QTimer(this);
  connect(tmrMergeRSS_, &QTimer::timeout, this, &frmMain::refreshNextChannel);
  buildControls();
  channelNodes_ = new ChannelNodes(
      trvProjects_, siteIcons_, [this](int index) { return picture(index); },
      [this] { return pictureSize(); }, [this] { return organisedProject(); }, this);
  buildToolbar();
  buildMenus();
  buildRefreshControls();
  connectEvents();
  buildReadingControls();
  buildOrganiseControls();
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
  loadLanguage(languageFilePath());
  loadTexts();
  loadImages();
  iconSet_ = 1;
  lsmRSS_->setPictures(imlRSS1_);
  loadButtons();
  lblHeader_->setPicture(windowIcon().pixmap(16, 16));
  removeOrphanedTemporaryFiles();  // what a killed run left behind
  loadProject();
  fetchNeverFetchedChannels();  // a new project fills itself without clicks
  enableRefresh(true);
  showStatus("");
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
  if (!project_->Load(projectFilePath()))
    message(text(9, "Error al cargar el archivo de definición"));
  loadTree();
  reading_->setLoading(false);
}

void frmMain::saveProject() {
  if (const Status saved = project_->Save(projectFilePath()); saved)
    emit projectSaved();
  else
    message(text(16, "Error al grabar el archivo de proyecto") + ": " +
            QString::fromStdString(describeFailure(saved)));
}

void frmMain::setStatusText(const QString& status) {
  // With nothing to say, a refresh under way says how far it is.
  QString shown = status.isEmpty() ? refresh_->progress() : status;
  if (shown.isEmpty()) shown = text(8, "Preparado ...");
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
  siteIcons_->stop();  // an icon look ends within a tenth of a second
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
