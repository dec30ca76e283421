/*
 * Builds the web page property dialog's design, with the shared address rows and the page's own
 * caption, sizes and messages, and hands it to AddressPropertyDialog.
 */
#include "mainwindow/frmUpdatePageWeb.h"

namespace zp {
namespace {

PropertyDialogDesign pageDesign() {
  PropertyDialogDesign design;
  design.section = "frmUpdatePageWeb";
  design.caption = "Página Web";
  design.width = 5175;
  design.height = 2100;
  design.frame = {90, 90, 4965, 1485};
  design.frameFontFamily = "MS Sans Serif";
  design.rows = AddressPropertyDialog::addressRows();
  design.accept = {2520, 1680, 1215, 315};
  design.cancel = {3855, 1680, 1215, 315};
  // One message per row of addressRows that needs one: the name first, then the address.
  design.messages = {"Introduzca el nombre de la página", "Introduzca la dirección de la página"};
  return design;
}

}  // namespace

frmUpdatePageWeb::frmUpdatePageWeb(QWidget* owner, colLanguage& catalogue)
    : AddressPropertyDialog(pageDesign(), owner, catalogue) {}

}  // namespace zp
