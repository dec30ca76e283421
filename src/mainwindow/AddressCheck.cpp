/*
 * Checks one typed address on a worker thread: start() cancels any earlier check and runs a fetch
 * and readAddressAnswer in the worker pool. The answer comes back through a QFutureWatcher and is
 * emitted as finished() only if no cancel() or newer start() came in between. A generation number
 * and a fresh stop flag for each check enforce this.
 */
#include "mainwindow/AddressCheck.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "mainwindow/WorkerPool.h"
#include "retrieval/Download.h"

namespace zp {

AddressCheck::AddressCheck(QObject* parent) : QObject(parent) {}

// The worker holds its own reference to the flag, so setting it still reaches the fetch after this
// object is gone.
AddressCheck::~AddressCheck() { stop_->store(true); }

void AddressCheck::start(const std::string& address, const std::string& user,
                         const std::string& password) {
  cancel();
  running_ = true;
  auto* watcher = new QFutureWatcher<AddressAnswer>(this);
  connect(watcher, &QFutureWatcher<AddressAnswer>::finished, this,
          [this, watcher, generation = generation_] {
            watcher->deleteLater();
            if (generation != generation_) return;
            running_ = false;
            emit finished(watcher->result());
          });
  // The worker holds copies and the stop flag only: it may outlive this.
  watcher->setFuture(QtConcurrent::run(workerPool(), [address, user, password, limits = limits_,
                                                      stop = stop_]() {
    const FetchedDocument document = fetchDocument(address, user, password, {}, limits, stop.get());
    return readAddressAnswer(address, document);
  }));
}

void AddressCheck::cancel() {
  // The running fetch sees its flag turn true, and the next check gets a new one. If the flag were
  // reused, the stop meant for the old fetch would stop the new one.
  stop_->store(true);
  stop_ = std::make_shared<std::atomic<bool>>(false);
  ++generation_;
  running_ = false;
}

}  // namespace zp
