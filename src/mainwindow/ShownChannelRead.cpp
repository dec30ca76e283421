#include "mainwindow/ShownChannelRead.h"

#include <QtConcurrent>

#include "base/ProcessMemory.h"

namespace zp {

void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown) {
  if (!shown) return;
  (void)QtConcurrent::run([shown = std::move(shown)]() mutable {
    shown.reset();
    returnFreedMemory();  // a large document's worth
  });
}

}  // namespace zp
