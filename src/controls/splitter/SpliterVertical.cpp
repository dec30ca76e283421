#include "controls/splitter/SpliterVertical.h"

namespace zp {

SpliterVertical::SpliterVertical(QWidget* parent)
    : SpliterBar(Qt::Vertical, "SpliterPictureWidth", parent) {}

}  // namespace zp
