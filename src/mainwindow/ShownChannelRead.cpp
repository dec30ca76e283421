#include "mainwindow/ShownChannelRead.h"

#include <QtConcurrent>

#include "base/FileHelpers.h"
#include "mainwindow/WhileEventsRun.h"

namespace zp {

std::shared_ptr<ShownChannel> readWhileEventsRun(ShownChannelJob job) {
  return runWhileEventsRun(
      [job = std::move(job)] { return std::shared_ptr<ShownChannel>(readShownChannel(job)); });
}

void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown) {
  if (!shown) return;
  (void)QtConcurrent::run([shown = std::move(shown)]() mutable {
    if (!shown->stagedPage.empty()) deleteFile(shown->stagedPage);
    shown.reset();
  });
}

}  // namespace zp
