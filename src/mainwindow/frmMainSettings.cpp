// The user's settings: read at start, changed in the settings dialog, stored
// and put into effect at once.
#include <QTimer>
#include <utility>

#include "base/DataLocations.h"
#include "language/colLanguage.h"
#include "mainwindow/NewsAnnouncer.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/Reading.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"

namespace zp {

// Reads the settings file again just for startHidden, without touching settings_, so it can be
// asked before loadSettings has run.
bool frmMain::startsHidden() const { return readSettings(settingsPath()).settings.startHidden; }

// Keeps the settings that were already read from the file and puts them into effect at once.
void frmMain::loadSettings(const SettingsRead& read) {
  settings_ = read.settings;
  applySettings();
  if (!read.problem)
    notice(QString::fromStdString(objLanguage().searchItemValue(
        "frmMain", 63, "Los ajustes de %1 no se pueden leer: se usan los de siempre.",
        {settingsPath()})));
}

// The dialog's choice is kept and written to the settings file. A failed write only gives a
// notice, and the choice still takes effect.
void frmMain::changeSettings(const Settings& chosen) {
  settings_ = chosen;
  if (const Status written = writeSettings(settingsPath(), settings_); !written)
    notice(QString::fromStdString(
        objLanguage().searchItemValue("frmSettings", 34, "No se han podido guardar los ajustes: %1",
                                      {describeFailure(written)})));
  applySettings();  // also when not stored: for this run at least
}

// Pushes settings_ to the parts that use them: retention, the refresh timer, the announcer, the
// reading pane, the smart folders, the page zoom and the browser command.
void frmMain::applySettings() {
  applyRetentionSettings(settings_);
  setRefreshMinutes(settings_.refreshMinutes);
  announcer_->setMode(settings_.announce);
  announcer_->setSeconds(settings_.popupSeconds);
  reading_->setOpenArticleOnSelect(settings_.openArticleOnSelect);
  smartNodes_->setShown(SmartFolder::unread, settings_.showAllUnread);
  smartNodes_->setShown(SmartFolder::starred, settings_.showStarred);
  smartNodes_->setShown(SmartFolder::today, settings_.showToday);
  // Percent to factor: a setting of 125 gives a zoom factor of 1.25.
  brwRSS_->setZoomFactor(settings_.pageZoomPercent / 100.0);
  organiser_->setBrowserCommand(QString::fromStdString(settings_.browserCommand));
}

void frmMain::openSettings() {
  if (settingsDialog_ && settingsDialog_->isVisible()) {  // one at a time: it comes forward
    settingsDialog_->raise();
    settingsDialog_->activateWindow();
    return;
  }
  settingsDialog_ = new SettingsDialog(settings_, languageFilesIn(languageFolder()), this);
  // The dialog deletes itself when it closes. Each Apply goes to changeSettings, so the settings
  // can be stored more than once while the dialog is open.
  settingsDialog_->setAttribute(Qt::WA_DeleteOnClose);
  connect(settingsDialog_, &SettingsDialog::applied, this, &frmMain::changeSettings);
  settingsDialog_->open();
}

}  // namespace zp
