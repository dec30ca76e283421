/*
 * Builds the folder property dialog's design, which has a single name row, and hands it to
 * PropertyDialog to run.
 */
#include "mainwindow/frmUpdateFolder.h"

namespace zp {
namespace {

PropertyDialogDesign folderDesign() {
  PropertyDialogDesign design;
  design.section = "frmUpdateFolder";
  design.caption = "Propiedades de carpeta";
  design.width = 5055;
  design.height = 1260;
  design.frame = {30, 60, 4965, 765};
  // missingMessage 0 is the index of the one entry in messages below.
  design.rows = {{.boxName = "txtName",
                  .caption = "Nombre:",
                  .label = {210, 375, 615, 195},
                  .box = {990, 330, 3825, 285},
                  .missingMessage = 0}};
  design.accept = {2430, 870, 1215, 315};
  design.cancel = {3765, 870, 1215, 315};
  design.messages = {"Introduzca el nombre de la carpeta"};
  return design;
}

}  // namespace

frmUpdateFolder::frmUpdateFolder(QWidget* owner, colLanguage& catalogue)
    : PropertyDialog(folderDesign(), owner, catalogue) {}

}  // namespace zp
