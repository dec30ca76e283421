#include "mainwindow/frmUpdateRSS.h"

namespace zp {
namespace {

PropertyDialogDesign channelDesign() {
  PropertyDialogDesign design;
  design.section = "frmUpdateRSS";
  design.caption = "Canal RSS";
  design.width = 5250;
  design.height = 2070;
  design.frame = {150, 90, 4965, 1485};
  design.rows = AddressPropertyDialog::addressRows();
  design.accept = {2580, 1680, 1215, 315};
  design.cancel = {3915, 1680, 1215, 315};
  design.messages = {"Introduzca el nombre del canal", "Introduzca la dirección del canal"};
  return design;
}

}  // namespace

frmUpdateRSS::frmUpdateRSS(QWidget* owner, colLanguage& catalogue)
    : AddressPropertyDialog(channelDesign(), owner, catalogue) {}

}  // namespace zp
