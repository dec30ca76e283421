#pragma once
// The settings dialog (Ctrl+,): every user setting on one page. OK and Apply
// hand the chosen settings to the window, which stores and applies them at
// once; Cancel leaves everything as it was.
#include <QDialog>
#include <string>
#include <vector>

#include "project/Settings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace zp {

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // languages: the language files that can be chosen, by file name.
  SettingsDialog(const Settings& current, std::vector<std::string> languages,
                 QWidget* parent = nullptr);

  // The settings as the dialog's controls have them now.
  Settings chosen() const;

 signals:
  void applied(const zp::Settings& settings);

 private:
  void build();
  void showSettings(const Settings& settings);
  void enableDependents();

  Settings base_;  // what the dialog has no control for stays as it was
  std::vector<std::string> languages_;
  QButtonGroup* onSelect_ = nullptr;
  QSpinBox* zoom_ = nullptr;
  QSpinBox* refreshMinutes_ = nullptr;
  QButtonGroup* announce_ = nullptr;
  QSpinBox* popupSeconds_ = nullptr;
  QSpinBox* keepNews_ = nullptr;
  QSpinBox* keepDays_ = nullptr;
  QCheckBox* removeUnread_ = nullptr;
  QButtonGroup* browser_ = nullptr;
  QLineEdit* browserCommand_ = nullptr;
  QCheckBox* startHidden_ = nullptr;
  QComboBox* language_ = nullptr;
};

// The language files in folder ("*.lng"), sorted by name.
std::vector<std::string> languageFilesIn(const std::string& folder);

}  // namespace zp
