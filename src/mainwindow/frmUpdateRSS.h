#pragma once
// The property dialog of an RSS channel. Fields: strName, strURL, strUser,
// strPassword, blnCancel (see PropertyDialog for the way it is run).
#include "language/colLanguage.h"
#include "mainwindow/AddressPropertyDialog.h"

namespace zp {

class frmUpdateRSS : public AddressPropertyDialog {
  Q_OBJECT

 public:
  // owner: the window the dialog is shown over, or nullptr. The catalogue
  // supplies the texts and must outlive the dialog.
  explicit frmUpdateRSS(QWidget* owner = nullptr, colLanguage& catalogue = objLanguage());
};

}  // namespace zp
