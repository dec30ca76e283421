// Compiled with the include roots of the search layer: a header of the
// project layer above it must not be found.
#include "project/clsItem.h"
