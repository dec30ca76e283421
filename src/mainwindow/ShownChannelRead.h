#pragma once
// The window's side of reading a channel on a worker (project/ShownChannel.h).
#include <memory>

#include "project/ShownChannel.h"

namespace zp {

// Frees what a read leaves (the document the window's item gave up, rows
// not taken) on a worker: ten thousand news take a while to free.
void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown);

}  // namespace zp
