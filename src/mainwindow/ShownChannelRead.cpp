#include "mainwindow/ShownChannelRead.h"

#include <QtConcurrent>

namespace zp {

void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown) {
  if (!shown) return;
  (void)QtConcurrent::run([shown = std::move(shown)]() mutable { shown.reset(); });
}

}  // namespace zp
