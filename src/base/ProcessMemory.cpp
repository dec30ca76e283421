#include "base/ProcessMemory.h"

// A C library header first: glibc defines __GLIBC__ in it, and nothing
// before it does (without it, the trim below was compiled out).
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zp {

void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);  // every arena, the refresh threads' included
#endif
}

}  // namespace zp
