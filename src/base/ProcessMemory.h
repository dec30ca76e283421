#pragma once
// Memory a long-running process no longer uses.

namespace zp {

// Hands the memory freed since (the documents of a refresh, a channel no
// longer shown) back to the system where the allocator allows it, so that
// the window does not keep the peak of its last refresh for the rest of the
// run. Costs a walk of the free lists: call it after large releases only.
void returnFreedMemory();

}  // namespace zp
