#include "controls/splitter/SpliterHorizontal.h"

namespace zp {

SpliterHorizontal::SpliterHorizontal(QWidget* parent)
    : SpliterBar(Qt::Horizontal, "SpliterPictureHeight", parent) {}

}  // namespace zp
