/*
 * Builds the About dialog as a column of plain, selectable labels: the program's name in a larger
 * bold font, its version, a one-line description, then one line per entry of libraryNotices() in
 * that list's order, and a Close button. Each caption comes from the "Menus" section of the
 * language catalogue by id, with the built-in Spanish text as the fallback. shownTexts() reads the
 * labels back for tests.
 */
#include "mainwindow/AboutDialog.h"

#include <QtWebEngineCore/qtwebenginecoreversion.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "language/colLanguage.h"

namespace zp {
namespace {

constexpr const char* kSection = "Menus";

// The values fill the text's placeholders in order, as ids 24 and 27 use %1, %2 and %3.
QString text(int id, const char* builtIn, std::vector<std::string> values = {}) {
  return QString::fromStdString(objLanguage().searchItemValue(kSection, id, builtIn, values));
}

// Plain text keeps a library name or a translated caption from being read as markup, and selecting
// by mouse lets the user copy a version.
QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// The dialog lists the libraries in this order, one label each.
QList<LibraryNotice> libraryNotices() {
  // Versions the build found; Qt's own is the one loaded.
  return {
      {"Qt", QString::fromLatin1(qVersion()), "LGPL-3.0"},
      {"Qt WebEngine", QStringLiteral(QTWEBENGINECORE_VERSION_STR), "LGPL-3.0"},
      {"libxml2", QStringLiteral(ZP_LIBXML2_VERSION), "MIT"},
      {"libcurl", QStringLiteral(ZP_CURL_VERSION), "curl"},
      {"libsodium", QStringLiteral(ZP_SODIUM_VERSION), "ISC"},
      {"gumbo", QStringLiteral(ZP_GUMBO_VERSION), "Apache-2.0"},
      {"nlohmann-json", QStringLiteral(ZP_JSON_VERSION), "MIT"},
  };
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("AboutDialog");
  QString title = text(21, "&Acerca de Zorvik Pelrin");
  // The catalogue text is the menu entry's, with its '&' mnemonic marker, so "&Acerca de" becomes
  // "Acerca de" in the title bar.
  title.remove('&');
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  auto* name = plainLabel("Zorvik Pelrin", this);
  QFont big = name->font();
  // Scales the label's own font, so a 10 pt default gives 16 pt.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  layout->addWidget(name);
  layout->addWidget(plainLabel(text(24, "Versión %1", {ZP_VERSION}), this));
  layout->addWidget(
      plainLabel(text(25, "Un lector de canales de noticias para un solo usuario."), this));
  layout->addSpacing(8);
  layout->addWidget(plainLabel(text(26, "Bibliotecas:"), this));
  for (const LibraryNotice& library : libraryNotices())
    layout->addWidget(
        plainLabel(text(27, "%1 %2, licencia %3",
                        {library.name, library.version.toStdString(), library.licence}),
                   this));
  auto* buttons = new QDialogButtonBox(this);
  // RejectRole ties the button to rejected(), and so to reject(). As the default button it also
  // answers Enter.
  QPushButton* close = buttons->addButton(text(28, "&Cerrar"), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QStringList AboutDialog::shownTexts() const {
  QStringList texts;
  // The labels were made in the order they are laid out, so the list runs top to bottom. The Close
  // button is not a QLabel and is left out.
  for (const QLabel* label : findChildren<QLabel*>()) texts << label->text();
  return texts;
}

}  // namespace zp
