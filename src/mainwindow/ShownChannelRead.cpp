#include "mainwindow/ShownChannelRead.h"

#include <QtConcurrent>

#include "base/FileHelpers.h"

namespace zp {

void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown) {
  if (!shown) return;
  (void)QtConcurrent::run([shown = std::move(shown)]() mutable {
    if (!shown->stagedPage.empty()) deleteFile(shown->stagedPage);
    shown.reset();
  });
}

}  // namespace zp
