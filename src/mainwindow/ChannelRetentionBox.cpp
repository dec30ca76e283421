/*
 * Builds the group box for one channel's retention: a check box to follow the general settings,
 * and two spin boxes for the number of news kept and the number of days. Each spin box has a label
 * before it and after it. While the check box is ticked, the spin boxes are disabled and
 * retention() returns an empty ChannelRetention. Otherwise it returns the two values. Captions
 * come from the "Retention" catalogue section, with kTexts as the built-in fallbacks.
 */
#include "mainwindow/ChannelRetentionBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "language/colLanguage.h"

namespace zp {
namespace {

constexpr const char* kSection = "Retention";

// The built-in texts, by catalogue id: the box, the check box, then the
// words before and after each number.
constexpr const char* kTexts[] = {
    "",
    "Noticias que se conservan",
    "Como en los ajustes generales",
    "Como mucho",
    "noticias (0: todas)",
    "Las de los últimos",
    "días (0: sin límite)",
};

QSpinBox* spinBox(int max, const char* name, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // 0 is allowed, since the texts make it mean "all news" and "no limit".
  box->setRange(0, max);
  return box;
}

}  // namespace

ChannelRetentionBox::ChannelRetentionBox(colLanguage& catalogue, QWidget* parent)
    : QGroupBox(parent), catalogue_(catalogue) {
  setObjectName(QStringLiteral("fraRetention"));
  auto* grid = new QGridLayout(this);
  chkSettings_ = new QCheckBox(this);
  chkSettings_->setObjectName(QStringLiteral("chkRetentionSettings"));
  spnNews_ = spinBox(kMaxKeepNews, "spnKeepNews", this);
  spnDays_ = spinBox(kMaxKeepDays, "spnKeepDays", this);
  grid->addWidget(chkSettings_, 0, 0, 1, 3);
  int row = 1;
  // The labels are stored before and after news, then before and after days, which are ids 3 to 6
  // in that order.
  for (QSpinBox* box : {spnNews_, spnDays_}) {
    auto* before = new QLabel(this);
    auto* after = new QLabel(this);
    for (QLabel* label : {before, after}) {
      label->setTextFormat(Qt::PlainText);
      labels_.push_back(label);
    }
    // The buddy lets a mnemonic in the leading text focus its spin box.
    before->setBuddy(box);
    grid->addWidget(before, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(after, row, 2);
    ++row;
  }
  grid->setColumnStretch(2, 1);
  connect(chkSettings_, &QCheckBox::toggled, this, [this](bool follow) {
    spnNews_->setEnabled(!follow);
    spnDays_->setEnabled(!follow);
    // Ticking the box puts back the values that an empty retention gives. setRetention then sets
    // the box to checked again, which does not change its state and so does not fire toggled
    // again.
    if (follow) setRetention({});
  });
  loadTexts();
  // Starts as the empty retention, the same one retention() returns while the box is ticked.
  setRetention({});
}

void ChannelRetentionBox::loadTexts() {
  auto text = [this](int id) {
    return QString::fromStdString(catalogue_.searchItem(kSection, id, kTexts[id]));
  };
  setTitle(text(1));
  chkSettings_->setText(text(2));
  // Label i gets id i + 3.
  for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(text(static_cast<int>(i) + 3));
}

void ChannelRetentionBox::setRetention(const ChannelRetention& own) {
  const RetentionLimits limits = retentionLimitsOf(own);
  spnNews_->setValue(limits.keepNews);
  spnDays_->setValue(limits.keepDays);
  // The values are set first. Setting the check state then runs the toggled handler, which enables
  // or disables the spin boxes to match.
  chkSettings_->setChecked(own.followsSettings());
}

ChannelRetention ChannelRetentionBox::retention() const {
  // While following the settings, whatever the spin boxes show is ignored.
  if (chkSettings_->isChecked()) return {};
  return {spnNews_->value(), spnDays_->value()};
}

}  // namespace zp
