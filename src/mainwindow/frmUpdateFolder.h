#pragma once
// The property dialog of a folder: its name only. Fields: strName, blnCancel
// (see PropertyDialog for the way it is run).
#include "language/colLanguage.h"
#include "mainwindow/PropertyDialog.h"

namespace zp {

class frmUpdateFolder : public PropertyDialog {
  Q_OBJECT

 public:
  // owner: the window the dialog is shown over, or nullptr. The catalogue
  // supplies the texts and must outlive the dialog.
  explicit frmUpdateFolder(QWidget* owner = nullptr, colLanguage& catalogue = objLanguage());
};

}  // namespace zp
