#include "mainwindow/AddressCheck.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace zp {
namespace {

// As often as the refresh of many channels moves its transfers on.
constexpr int kStepIntervalMs = 10;

}  // namespace

AddressCheck::AddressCheck(QObject* parent) : QObject(parent) {
  pump_.setInterval(kStepIntervalMs);
  connect(&pump_, &QTimer::timeout, this, &AddressCheck::step);
}

AddressCheck::~AddressCheck() { fetcher_.cancelAll(); }

void AddressCheck::start(const std::string& address, const std::string& user,
                         const std::string& password) {
  cancel();
  address_ = address;
  running_ = true;
  fetcher_.add({0, address, user, password, {}});
  pump_.start();
}

void AddressCheck::cancel() {
  fetcher_.cancelAll();
  pump_.stop();
  ++generation_;
  running_ = false;
}

void AddressCheck::step() {
  std::vector<FetchResult> done = fetcher_.step();
  if (done.empty()) return;
  pump_.stop();
  // Reading a large page takes longer than the window may wait.
  auto* watcher = new QFutureWatcher<AddressAnswer>(this);
  connect(watcher, &QFutureWatcher<AddressAnswer>::finished, this,
          [this, watcher, generation = generation_] {
            watcher->deleteLater();
            if (generation != generation_) return;
            running_ = false;
            emit finished(watcher->result());
          });
  watcher->setFuture(
      QtConcurrent::run([address = address_, document = std::move(done.front().document)] {
        return readAddressAnswer(address, document);
      }));
}

}  // namespace zp
