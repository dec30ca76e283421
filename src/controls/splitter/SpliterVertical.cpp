/*
 * Builds the left-and-right bar by giving SpliterBar the vertical orientation.
 */
#include "controls/splitter/SpliterVertical.h"

namespace zp {

SpliterVertical::SpliterVertical(QWidget* parent) : SpliterBar(Qt::Vertical, parent) {}

}  // namespace zp
