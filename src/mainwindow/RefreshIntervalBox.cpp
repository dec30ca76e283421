/*
 * Shows a row of a label, a three-way choice and a minutes box, and converts between that row and
 * one refresh value: a positive count of minutes, clsItem::kRefreshNever or
 * clsItem::kRefreshByDefault. The minutes box is enabled only while the middle choice is picked.
 */
#include "mainwindow/RefreshIntervalBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "language/colLanguage.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// These values are the combo's item indices, so they must follow the order in which the items are
// added.
enum Choice { byDefault, everyMinutes, never };
// One day; the spin box clamps anything larger, so setRefreshMinutes(2000) reads back as 1440.
constexpr int kMostMinutes = 24 * 60;
constexpr int kFirstMinutes = 60;  // offered when the choice turns to minutes

}  // namespace

RefreshIntervalBox::RefreshIntervalBox(colLanguage& catalogue, QWidget* parent) : QWidget(parent) {
  auto text = [&catalogue](int id, const char* builtIn) {
    return QString::fromStdString(catalogue.searchItem("Schedule", id, builtIn));
  };
  lblRefresh_ = new QLabel(text(6, "Actualizar:"), this);
  lblRefresh_->setTextFormat(Qt::PlainText);
  cboChoice_ = new QComboBox(this);
  cboChoice_->setObjectName(QStringLiteral("cboRefresh"));
  cboChoice_->addItem(text(7, "según los ajustes"));
  cboChoice_->addItem(text(8, "cada"));
  cboChoice_->addItem(text(9, "nunca automáticamente"));
  spnMinutes_ = new QSpinBox(this);
  spnMinutes_->setObjectName(QStringLiteral("spnRefreshMinutes"));
  spnMinutes_->setRange(1, kMostMinutes);
  spnMinutes_->setValue(kFirstMinutes);
  spnMinutes_->setSuffix(" " + text(10, "min"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(lblRefresh_);
  row->addWidget(cboChoice_);
  row->addWidget(spnMinutes_);
  row->addStretch();
  connect(cboChoice_, &QComboBox::currentIndexChanged, this,
          [this](int index) { spnMinutes_->setEnabled(index == everyMinutes); });
  // The combo starts at byDefault, and no index change has fired yet to disable the box.
  spnMinutes_->setEnabled(false);
}

void RefreshIntervalBox::setRefreshMinutes(int refreshMinutes) {
  if (refreshMinutes > 0) spnMinutes_->setValue(refreshMinutes);
  // kRefreshNever is tested first; any other value not above zero falls back to the settings, and
  // the box keeps its earlier minutes.
  cboChoice_->setCurrentIndex(refreshMinutes == clsItem::kRefreshNever ? never
                              : refreshMinutes > 0                     ? everyMinutes
                                                                       : byDefault);
  // Set here too, since currentIndexChanged does not fire when the index stays the same.
  spnMinutes_->setEnabled(cboChoice_->currentIndex() == everyMinutes);
}

int RefreshIntervalBox::refreshMinutes() const {
  switch (cboChoice_->currentIndex()) {
    case everyMinutes:
      return spnMinutes_->value();
    case never:
      return clsItem::kRefreshNever;
    default:
      return clsItem::kRefreshByDefault;
  }
}

}  // namespace zp
