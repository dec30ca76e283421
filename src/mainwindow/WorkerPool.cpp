#include "mainwindow/WorkerPool.h"

#include <QThread>
#include <QThreadPool>

namespace zp {

QThreadPool* workerPool() {
  static QThreadPool* pool = [] {
    auto* made = new QThreadPool;  // lives as long as the process: jobs may outlive the window
    made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    made->setObjectName("zp-workers");
    return made;
  }();
  return pool;
}

}  // namespace zp
