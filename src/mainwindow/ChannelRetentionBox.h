#pragma once
// The part of a channel's property dialog that sets how many news it keeps
// and for how long: the settings' limits, or limits of its own.
#include <QGroupBox>
#include <vector>

#include "project/ChannelRetention.h"

class QCheckBox;
class QLabel;
class QSpinBox;

namespace zp {

class colLanguage;

class ChannelRetentionBox : public QGroupBox {
  Q_OBJECT

 public:
  ChannelRetentionBox(colLanguage& catalogue, QWidget* parent);

  // Shows the channel's limits; where it follows the settings, their values.
  void setRetention(const ChannelRetention& own);
  // What the box says: nothing of its own while it follows the settings.
  ChannelRetention retention() const;
  void loadTexts();

  QCheckBox* followSettings() const { return chkSettings_; }
  QSpinBox* keepNews() const { return spnNews_; }
  QSpinBox* keepDays() const { return spnDays_; }

 private:
  colLanguage& catalogue_;
  QCheckBox* chkSettings_ = nullptr;
  QSpinBox* spnNews_ = nullptr;
  QSpinBox* spnDays_ = nullptr;
  std::vector<QLabel*> labels_;
};

}  // namespace zp
