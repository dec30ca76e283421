// Compiled with the include roots of the feed layer: its own headers and those
// of the base layer below it are found.
#include "base/KeyedCollection.h"
#include "feed/clsRSS.h"
