/*
 * Builds the up-and-down bar by giving SpliterBar the horizontal orientation.
 */
#include "controls/splitter/SpliterHorizontal.h"

namespace zp {

SpliterHorizontal::SpliterHorizontal(QWidget* parent) : SpliterBar(Qt::Horizontal, parent) {}

}  // namespace zp
