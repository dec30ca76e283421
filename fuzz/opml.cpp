// OPML import from any bytes into an empty project; the project exported and
// imported again into another empty project must give the same tree.
#include "FuzzSupport.h"
#include "support/FuzzOpml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [first, second] = zp::test::opmlRoundTrip(zp::fuzz::asText(data, size));
  if (first != second) zp::fuzz::fail("the exported tree imports differently", first, second);
  return 0;
}
