#pragma once
// The property dialog of an item with an address, the RSS channel and the web
// page: name, address, user name and masked password. The two dialogs share
// every control and rule and differ only in their PropertyDialogDesign.
#include "mainwindow/PropertyDialog.h"

namespace zp {

class AddressPropertyDialog : public PropertyDialog {
  Q_OBJECT

 public:
  std::string strURL;       // the address; an accepted one always names its scheme
  std::string strUser;      // user name for the server, may be empty
  std::string strPassword;  // password for the server, may be empty

  // The rows of the four boxes, with the built-in label texts and the places
  // shared by both dialogs. Message 0 is the missing name, 1 the missing address.
  static std::vector<PropertyRow> addressRows();

 protected:
  AddressPropertyDialog(PropertyDialogDesign design, QWidget* owner, colLanguage& catalogue);
};

}  // namespace zp
