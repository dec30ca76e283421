/*
 * Releases a shown channel on a pool worker and then calls returnFreedMemory, keeping both off the
 * window thread.
 */
#include "mainwindow/ShownChannelRead.h"

#include <QtConcurrent>

#include "base/ProcessMemory.h"
#include "mainwindow/WorkerPool.h"

namespace zp {

void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown) {
  if (!shown) return;
  (void)QtConcurrent::run(workerPool(), [shown = std::move(shown)]() mutable {
    shown.reset();
    returnFreedMemory();  // a large document's worth
  });
}

}  // namespace zp
