/*
 * Builds an item property dialog from a PropertyDialogDesign and runs its open and accept cycle.
 * The constructor lays out the frame, one label and one line edit per row, and the two buttons,
 * each placed from twips by toPixels. On each non-spontaneous show, load copies the bound fields
 * into the boxes, replaces the captions from the catalogue and sets blnCancel. acceptData trims
 * and checks the boxes and asks readyToAccept; finishAccept then writes the boxes back to the
 * fields. Catalogue ids are counted in the order the controls were made, so a message's id depends
 * on how many labels there are.
 */
#include "mainwindow/PropertyDialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "base/TextEncoding.h"
#include "controls/Colors.h"
#include "controls/Twips.h"
#include "language/colLanguage.h"
#include "mainwindow/AddressScheme.h"

namespace zp {
namespace {

constexpr uint32_t kBackColor = 0xE0F0F0;   // pale cream
constexpr uint32_t kFrameColor = 0x000080;  // dark red
constexpr uint32_t kLabelColor = 0x800000;  // dark blue
constexpr double kFontPoints = 8.25;

// Asked by family name; Qt falls back to a similar font the system has.
QFont fontOf(const char* family) {
  // The size is fractional, so it is set with setPointSizeF; setPointSize takes an int and would
  // round 8.25 down to 8.
  QFont font{QString::fromLatin1(family)};
  font.setPointSizeF(kFontPoints);
  return font;
}

// A copy of the widget's palette is edited and set back, so only the given role changes and the
// others keep their current colours.
void setColor(QWidget* widget, QPalette::ColorRole role, uint32_t bgr) {
  QPalette palette = widget->palette();
  palette.setColor(role, toQColor(bgr));
  widget->setPalette(palette);
}

// The catalogue and the fields hold UTF-8 std::string, and QString::fromStdString reads its input
// as UTF-8.
QString qText(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

PropertyDialog::PropertyDialog(PropertyDialogDesign design, QWidget* owner, colLanguage& catalogue)
    // A tool window: fixed border, a close box but no minimise or maximise
    // box, and no button of its own in the task bar.
    : QDialog(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      design_(std::move(design)),
      catalogue_(catalogue),
      fields_(design_.rows.size(), nullptr) {
  // This reads design_, not design, because the parameter was moved from in the initializer list.
  setObjectName(QString::fromLatin1(design_.section));
  setModal(true);
  // Row 0 is always bound to strName, and bindField refuses row 0. fields_ was sized to the rows,
  // so the design must list at least one row or this index is out of range.
  fields_[0] = &strName;
  // By default a modal box parented to the dialog stays above it. A test may replace messageSink
  // before acceptData runs.
  messageSink = [this](const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, this);
    box.exec();
  };
  // The controls are built once here; load fills them again at each opening.
  buildControls();
}

// Horizontal values use the horizontal logical DPI and vertical values the vertical one, since the
// two can differ.
QRect PropertyDialog::toPixels(const PropertyPlace& twips) const {
  const double dpiX = logicalDpiX();
  const double dpiY = logicalDpiY();
  return QRect(twipsToPixels(twips.left, dpiX), twipsToPixels(twips.top, dpiY),
               twipsToPixels(twips.width, dpiX), twipsToPixels(twips.height, dpiY));
}

void PropertyDialog::buildControls() {
  const QFont font = fontOf("Tahoma");
  setFont(font);
  setAutoFillBackground(true);
  setColor(this, QPalette::Window, kBackColor);
  setWindowTitle(QString::fromUtf8(design_.caption));
  // Only the size of this rectangle is used. Fixing it stops the user from resizing the tool
  // window.
  const QRect outer = toPixels({0, 0, design_.width, design_.height});
  setFixedSize(outer.size());

  // The built-in texts given here are replaced by loadTexts at each opening, wherever the
  // catalogue has an entry.
  fraProperties_ = new QGroupBox(QStringLiteral(" Propiedades "), this);
  fraProperties_->setObjectName(QStringLiteral("fraProperties"));
  fraProperties_->setGeometry(toPixels(design_.frame));
  // Without its own family, the frame inherits the Tahoma font set on the dialog above.
  if (design_.frameFontFamily) fraProperties_->setFont(fontOf(design_.frameFontFamily));
  setColor(fraProperties_, QPalette::WindowText, kFrameColor);

  // Labels and boxes are children of the frame, so their places are measured inside it. labels_
  // and boxes_ stay parallel to design_.rows and fields_: index i is the same row in all four.
  for (size_t i = 0; i < design_.rows.size(); ++i) {
    const PropertyRow& row = design_.rows[i];
    auto* label = new QLabel(QString::fromUtf8(row.caption), fraProperties_);
    // Object names keep the indexed form of a label array, such as Label1(0) for the first row.
    label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    label->setGeometry(toPixels(row.label));
    label->setFont(font);  // not the frame's own font
    setColor(label, QPalette::WindowText, kLabelColor);

    auto* box = new QLineEdit(fraProperties_);
    box->setObjectName(QString::fromLatin1(row.boxName));
    box->setGeometry(toPixels(row.box));
    box->setFont(font);
    if (row.masked) box->setEchoMode(QLineEdit::Password);
    label->setBuddy(box);  // an "&" in a translated label gives the box an access key

    labels_.push_back(label);
    boxes_.push_back(box);
  }

  cmdAccept_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  cmdAccept_->setObjectName(QStringLiteral("cmdAccept"));
  cmdAccept_->setGeometry(toPixels(design_.accept));
  // As the default button, Accept is pressed by Enter in any box, which runs acceptData.
  cmdAccept_->setDefault(true);
  connect(cmdAccept_, &QPushButton::clicked, this, &PropertyDialog::acceptData);

  cmdCancel_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setGeometry(toPixels(design_.cancel));
  // Escape and the close box reach QDialog::reject as well.
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Row 0 and rows beyond the design are ignored without a word, so row 0 stays bound to strName.
void PropertyDialog::bindField(size_t row, std::string& field) {
  if (row > 0 && row < fields_.size()) fields_[row] = &field;
}

// The window flags are passed again because setParent with a parent alone resets them, and the
// dialog would stop being a tool window.
int PropertyDialog::showModal(QWidget* owner) {
  if (owner != parentWidget()) setParent(owner, windowFlags());
  // exec runs a local event loop; the show event it causes is what runs load.
  return exec();
}

void PropertyDialog::showEvent(QShowEvent* event) {
  // A spontaneous show is the window system restoring it, not an opening.
  if (!event->spontaneous()) load();
  QDialog::showEvent(event);
}

// A row with no bound field keeps whatever its box already holds.
void PropertyDialog::load() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    if (fields_[i]) boxes_[i]->setText(qText(*fields_[i]));
  }
  loadTexts();
  // This is reset at each opening, so a dialog accepted once and opened again counts as cancelled
  // until it is accepted again.
  blnCancel = true;
}

// Ids go out in control order: 1 the caption, 2 the frame, 3 onward the labels, then Accept and
// Cancel. With three rows the buttons get 6 and 7. The current text is passed as the default, so a
// missing entry keeps it.
void PropertyDialog::loadTexts() {
  auto text = [this](int id, const QString& current) {
    return qText(catalogue_.searchItem(design_.section, id, current.toStdString()));
  };
  int id = 1;
  setWindowTitle(text(id++, windowTitle()));
  fraProperties_->setTitle(text(id++, fraProperties_->title()));
  for (QLabel* label : labels_) {
    label->setText(text(id++, label->text()));
    label->adjustSize();  // labels are sized to their text
  }
  cmdAccept_->setText(text(id++, cmdAccept_->text()));
  cmdCancel_->setText(text(id++, cmdCancel_->text()));
}

// Messages come right after the buttons. With three labels, message 0 gets 3 + 3 + 2 + 0 = 8, the
// first id after Cancel's 7. at throws for an index the design does not list.
void PropertyDialog::showMessage(size_t index) {
  const int id = static_cast<int>(3 + labels_.size() + 2 + index);
  const std::string text = catalogue_.searchItem(design_.section, id, design_.messages.at(index));
  showText(qText(text));
}

void PropertyDialog::acceptData() {
  // Every box is trimmed before any check, so a box holding only blanks counts as empty. A box is
  // rewritten only when trimming shortened it.
  for (QLineEdit* box : boxes_) {
    const std::string typed = box->text().toStdString();
    const std::string_view trimmed = trimBlanks(typed);
    if (trimmed.size() != typed.size()) box->setText(qText(std::string(trimmed)));
  }
  // The first failing row stops the check: one message at a time, in row order, and nothing is
  // copied.
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const int message = design_.rows[i].missingMessage;
    if (message >= 0 && boxes_[i]->text().isEmpty()) {
      showMessage(static_cast<size_t>(message));
      return;
    }
    // A pasted line feed or tab would break every list that shows one
    // address a line, and no server takes it.
    const std::string text = boxes_[i]->text().toStdString();
    if (design_.rows[i].address &&
        std::any_of(text.begin(), text.end(), [](unsigned char c) { return isAsciiControl(c); })) {
      showText(qText(catalogue_.searchItem("Failures", 31,
                                           "Una dirección no puede contener caracteres de control "
                                           "(saltos de línea, tabuladores)")));
      return;
    }
  }
  // A dialog whose readyToAccept returns false may call finishAccept itself later.
  if (readyToAccept()) finishAccept();
}

void PropertyDialog::finishAccept() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    // A row without a field is trimmed and checked but never stored.
    if (!fields_[i]) continue;
    *fields_[i] = boxes_[i]->text().toStdString();
    // The scheme is added only to the stored field, so the box keeps the text as it was typed.
    if (design_.rows[i].address) *fields_[i] = withAddressScheme(*fields_[i]);
  }
  // blnCancel is cleared before accept, so whatever reacts to the accepted signal already reads it
  // as false.
  blnCancel = false;
  accept();
}

}  // namespace zp
