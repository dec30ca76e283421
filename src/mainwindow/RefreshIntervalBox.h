#pragma once
// The channel dialog's choice of how often the channel is refreshed: as the
// settings say, every so many minutes, or never automatically (only when
// asked). Its value is clsItem::refreshMinutes.
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace zp {

class colLanguage;

class RefreshIntervalBox : public QWidget {
  Q_OBJECT
 public:
  RefreshIntervalBox(colLanguage& catalogue, QWidget* parent);

  void setRefreshMinutes(int refreshMinutes);
  int refreshMinutes() const;
  QComboBox* choice() const { return cboChoice_; }
  QSpinBox* minutes() const { return spnMinutes_; }

 private:
  QLabel* lblRefresh_ = nullptr;
  QComboBox* cboChoice_ = nullptr;
  QSpinBox* spnMinutes_ = nullptr;
};

}  // namespace zp
