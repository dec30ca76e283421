#include "base/ProcessMemory.h"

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
