#pragma once
// Work of a worker thread that the window's thread waits for while its events
// run, as a download does: the caller must expect clicks meanwhile.
#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <utility>

namespace zp {

template <class Work>
auto runWhileEventsRun(Work work) {
  using Result = decltype(work());
  QFutureWatcher<Result> watcher;
  QEventLoop loop;
  QObject::connect(&watcher, &QFutureWatcher<Result>::finished, &loop, &QEventLoop::quit);
  watcher.setFuture(QtConcurrent::run(std::move(work)));
  if (!watcher.isFinished()) loop.exec();
  return watcher.future().takeResult();
}

}  // namespace zp
