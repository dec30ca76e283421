/*
 * Sets out the four rows shared by the channel and web page dialogs, and binds the address, user
 * and password fields to the rows that hold them.
 */
#include "mainwindow/AddressPropertyDialog.h"

namespace zp {

// The rows' order gives their indices: 0 name, 1 address, 2 user, 3 password. Only the name and
// address rows carry a missing message, and only the password row is masked.
std::vector<PropertyRow> AddressPropertyDialog::addressRows() {
  return {
      {.boxName = "txtName",
       .caption = "Nombre:",
       .label = {210, 375, 615, 195},
       .box = {1140, 330, 2955, 285},
       .missingMessage = 0},
      {.boxName = "txtURL",
       .caption = "URL:",
       .label = {210, 720, 345, 195},
       .box = {1140, 675, 3675, 285},
       .missingMessage = 1,
       .address = true},
      {.boxName = "txtUser",
       .caption = "Usuario:",
       .label = {210, 1065, 600, 195},
       .box = {1140, 1020, 1245, 285}},
      {.boxName = "txtPassword",
       .caption = "Contraseña:",
       .label = {2460, 1065, 900, 195},
       .box = {3540, 1020, 1275, 285},
       .masked = true},
  };
}

AddressPropertyDialog::AddressPropertyDialog(PropertyDialogDesign design, QWidget* owner,
                                             colLanguage& catalogue)
    : PropertyDialog(std::move(design), owner, catalogue) {
  // The indices match addressRows(): 1 is txtURL, 2 txtUser and 3 txtPassword.
  bindField(1, strURL);
  bindField(2, strUser);
  bindField(3, strPassword);
}

}  // namespace zp
