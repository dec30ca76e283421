/*
 * Builds the settings dialog as a column of titled groups, fills the controls from the settings
 * passed in, and reads them back into a Settings on OK or Apply. Every caption is looked up by
 * number in the language's frmSettings section, with the built-in text beside it. Each radio group
 * uses the value a button stands for as that button's id, so both showing and reading a choice are
 * lookups by id. Fields the dialog has no control for come from base_, which Apply replaces with
 * what it has just emitted.
 */
#include "mainwindow/SettingsDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "language/colLanguage.h"

namespace zp {
namespace {

// Looks up caption id in the frmSettings section of the language in use and passes builtIn along
// as the program's own text for that id.
QString text(int id, const char* builtIn) {
  return QString::fromStdString(objLanguage().searchItem("frmSettings", id, builtIn));
}

// A unit after a number, a blank between them.
QString suffix(int id, const char* builtIn) { return QLatin1Char(' ') + text(id, builtIn); }

// Plain text, so a translated caption that holds '<' or similar characters shows as written and is
// never taken as rich text.
QLabel* plainLabel(const QString& caption) {
  auto* label = new QLabel(caption);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A box limited to least..most and showing its unit; when given, special replaces the number while
// the box stands at least, so 0 kept news reads as the word with id 19.
QSpinBox* spin(int least, int most, const QString& suffix, const QString& special = {}) {
  auto* box = new QSpinBox;
  box->setRange(least, most);
  box->setSuffix(suffix);
  if (!special.isEmpty()) box->setSpecialValueText(special);  // shown for the least value
  return box;
}

// Radio buttons in a row, their ids the values they stand for.
QWidget* choices(QButtonGroup* group, const std::vector<std::pair<int, QString>>& entries,
                 bool vertical = true) {
  // The buttons sit in a widget of their own so that a whole group fills the single field of a
  // form row; zero margins add no indent of their own.
  auto* holder = new QWidget;
  QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(holder))
                                : static_cast<QBoxLayout*>(new QHBoxLayout(holder));
  layout->setContentsMargins(0, 0, 0, 0);
  for (const auto& [id, caption] : entries) {
    auto* button = new QRadioButton(caption);
    // The id is what checkedId() returns later, so showSettings and chosen convert between
    // settings and buttons without a separate table.
    group->addButton(button, id);
    layout->addWidget(button);
  }
  return holder;
}

}  // namespace

// Only file names are returned, never paths; a folder that is missing or holds no such file gives
// an empty list.
std::vector<std::string> languageFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  const QStringList names = QDir(QString::fromStdString(folder))
                                .entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
  for (const QString& name : names) files.push_back(name.toStdString());
  return files;
}

SettingsDialog::SettingsDialog(const Settings& current, std::vector<std::string> languages,
                               QWidget* parent)
    : QDialog(parent), base_(current), languages_(std::move(languages)) {
  setObjectName(QStringLiteral("frmSettings"));
  setWindowTitle(text(1, "Ajustes"));
  // build must come first: showSettings reaches the controls through the member pointers that
  // build sets.
  build();
  showSettings(current);
}

void SettingsDialog::build() {
  auto* layout = new QVBoxLayout(this);
  // Each call adds a titled box with its own form to the dialog's column, so the order of the
  // calls below is the order on screen.
  auto group = [&](int id, const char* builtIn) {
    auto* box = new QGroupBox(text(id, builtIn));
    auto* form = new QFormLayout(box);
    layout->addWidget(box);
    return form;
  };

  QFormLayout* reading = group(2, "Lectura");
  onSelect_ = new QButtonGroup(this);
  reading->addRow(plainLabel(text(3, "Al elegir una noticia se muestra:")),
                  choices(onSelect_, {{0, text(4, "su texto, tal como lo da el canal")},
                                      {1, text(5, "su página web")}}));
  zoom_ = spin(25, 500, QStringLiteral(" %"));
  zoom_->setObjectName(QStringLiteral("pageZoomPercent"));
  zoom_->setSingleStep(10);
  reading->addRow(plainLabel(text(6, "Tamaño del texto de la página:")), zoom_);

  QFormLayout* refresh = group(7, "Actualización");
  // From one minute up to a day: 24 * 60 = 1,440 minutes.
  refreshMinutes_ = spin(1, 24 * 60, suffix(9, "min"));
  refresh->addRow(plainLabel(text(8, "Actualizar cada canal cada:")), refreshMinutes_);

  QFormLayout* announcing = group(10, "Avisos de noticias nuevas");
  announce_ = new QButtonGroup(this);
  announcing->addRow(
      plainLabel(text(11, "Avisar con:")),
      choices(announce_, {{int(Announce::popup), text(12, "la ventana emergente")},
                          {int(Announce::desktop), text(13, "las notificaciones del escritorio")},
                          {int(Announce::none), text(14, "nada")}}));
  popupSeconds_ = spin(1, 600, suffix(16, "s"));
  announcing->addRow(plainLabel(text(15, "Duración de la ventana emergente:")), popupSeconds_);

  QFormLayout* keeping = group(17, "Conservación de noticias");
  keepNews_ = spin(0, 10'000'000, suffix(20, "noticias"), text(19, "todas"));
  keepNews_->setSingleStep(100);
  keeping->addRow(plainLabel(text(18, "Guardar como mucho, por canal:")), keepNews_);
  keepDays_ = spin(0, 100'000, suffix(22, "días"), text(19, "todas"));
  keeping->addRow(plainLabel(text(21, "Guardar las noticias de los últimos:")), keepDays_);
  removeUnread_ = new QCheckBox(text(23, "Quitar también las noticias sin leer"));
  keeping->addRow(removeUnread_);
  keeping->addRow(plainLabel(text(24, "Las noticias destacadas se guardan siempre.")));

  QFormLayout* browsing = group(25, "Navegador");
  browser_ = new QButtonGroup(this);
  browsing->addRow(plainLabel(text(26, "Abrir los enlaces en:")),
                   choices(browser_, {{0, text(27, "el navegador del escritorio")},
                                      {1, text(28, "esta orden:")}}));
  browserCommand_ = new QLineEdit;
  browserCommand_->setObjectName(QStringLiteral("browserCommand"));
  browserCommand_->setPlaceholderText(text(29, "p. ej. firefox --new-window %1"));
  // The empty label puts the command field in the field column, under the two radio buttons.
  browsing->addRow(QString(), browserCommand_);

  QFormLayout* start = group(30, "Inicio e idioma");
  startHidden_ = new QCheckBox(text(31, "Empezar oculto en la bandeja"));
  start->addRow(startHidden_);
  language_ = new QComboBox;
  // The built-in language is stored as "-"; each file shows its name without the four characters
  // of ".lng" but stores the full name, so "de.lng" shows as "de".
  language_->addItem(text(33, "Español (incorporado)"), QStringLiteral("-"));
  for (const std::string& file : languages_) {
    QString name = QString::fromStdString(file);
    language_->addItem(name.chopped(4), name);  // without ".lng"
  }
  start->addRow(plainLabel(text(32, "Idioma:")), language_);
  start->addRow(plainLabel(text(35, "El idioma cambia en el próximo inicio.")));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply |
                                       QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  // OK emits the settings first and only then calls accept() to end the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    emit applied(chosen());
    accept();
  });
  // Apply leaves the dialog open and makes the emitted settings its new base_, so a later OK or
  // Apply starts from what was last applied.
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          [this] { emit applied(base_ = chosen()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Toggling either group re-evaluates the dependent controls; these connections are already in
  // place when showSettings checks its buttons.
  connect(announce_, &QButtonGroup::idToggled, this, [this] { enableDependents(); });
  connect(browser_, &QButtonGroup::idToggled, this, [this] { enableDependents(); });
}

void SettingsDialog::showSettings(const Settings& s) {
  // Each choice is found by the id that build gave it: 1 for opening the web page, 0 for the
  // channel's text.
  onSelect_->button(s.openArticleOnSelect ? 1 : 0)->setChecked(true);
  zoom_->setValue(s.pageZoomPercent);
  refreshMinutes_->setValue(s.refreshMinutes);
  announce_->button(int(s.announce))->setChecked(true);
  popupSeconds_->setValue(s.popupSeconds);
  keepNews_->setValue(s.keepNews);
  keepDays_->setValue(s.keepDays);
  removeUnread_->setChecked(s.removeUnread);
  // Id 1 (the command) is checked when a command is stored, and id 0 (the desktop browser) when
  // the command is empty.
  browser_->button(s.browserCommand.empty() ? 0 : 1)->setChecked(true);
  browserCommand_->setText(QString::fromStdString(s.browserCommand));
  startHidden_->setChecked(s.startHidden);
  // Matches against the stored data, which is a file name or "-" for the built-in language.
  int language = language_->findData(QString::fromStdString(s.language));
  if (language < 0) {  // a file no longer there still shows what is chosen
    // The stored name is used as both caption and data, so if nothing else is picked, chosen()
    // hands back exactly what came in, such as an "old.lng" that has since gone from the folder.
    language_->addItem(QString::fromStdString(s.language), QString::fromStdString(s.language));
    language = language_->count() - 1;
  }
  language_->setCurrentIndex(language);
  // Runs last, after every button is set, so the popup duration and the command field start out
  // enabled only when their choice is checked.
  enableDependents();
}

void SettingsDialog::enableDependents() {
  // Disabling a control keeps its value: chosen() still reads popupSeconds_, and the command is
  // dropped only when the desktop browser is chosen.
  popupSeconds_->setEnabled(announce_->checkedId() == int(Announce::popup));
  browserCommand_->setEnabled(browser_->checkedId() == 1);
}

Settings SettingsDialog::chosen() const {
  Settings s = base_;
  s.openArticleOnSelect = onSelect_->checkedId() == 1;
  s.pageZoomPercent = zoom_->value();
  s.refreshMinutes = refreshMinutes_->value();
  // The checked button's id is the enum value, because build used int(Announce::...) as the ids.
  s.announce = static_cast<Announce>(announce_->checkedId());
  s.popupSeconds = popupSeconds_->value();
  s.keepNews = keepNews_->value();
  s.keepDays = keepDays_->value();
  s.removeUnread = removeUnread_->isChecked();
  // A command of blanks is no command: the desktop's browser then.
  s.browserCommand =
      browser_->checkedId() == 1 ? browserCommand_->text().trimmed().toStdString() : std::string();
  s.startHidden = startHidden_->isChecked();
  // Either "-" or a file name such as "de.lng", taken from the item's data and not from the
  // caption shown.
  s.language = language_->currentData().toString().toStdString();
  return s;
}

}  // namespace zp
