// Compiled with the include roots of the search layer: its own headers and
// those of the feed and base layers below it are found.
#include "base/Status.h"
#include "feed/clsRSS.h"
#include "search/SearchIndex.h"
