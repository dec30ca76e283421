#include "mainwindow/ShownChannelRead.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>

#include "base/FileHelpers.h"

namespace zp {

std::shared_ptr<ShownChannel> readWhileEventsRun(ShownChannelJob job) {
  using Result = std::shared_ptr<ShownChannel>;
  QFutureWatcher<Result> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(
      QtConcurrent::run([job = std::move(job)] { return Result(readShownChannel(job)); }));
  if (!watcher.isFinished()) loop.exec();
  return watcher.future().takeResult();
}

void releaseOffTheWindowThread(std::shared_ptr<ShownChannel> shown) {
  if (!shown) return;
  (void)QtConcurrent::run([shown = std::move(shown)]() mutable {
    if (!shown->stagedPage.empty()) deleteFile(shown->stagedPage);
    shown.reset();
  });
}

}  // namespace zp
