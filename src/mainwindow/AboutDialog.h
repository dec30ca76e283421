#pragma once
// "About": the program's name and version, and the libraries it is built on
// with their versions and licences. Every text is plain: none of it is markup.
#include <QDialog>
#include <QStringList>

namespace zp {

struct LibraryNotice {
  const char* name;
  QString version;  // as built against, or as loaded where the library says
  const char* licence;
};

// The libraries the program uses, in the order About names them.
QList<LibraryNotice> libraryNotices();

class AboutDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AboutDialog(QWidget* parent = nullptr);
  // The texts shown, top to bottom; for tests.
  QStringList shownTexts() const;
};

}  // namespace zp
