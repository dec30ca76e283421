#pragma once
// The look at an address typed into the channel dialog: one fetch on a
// transfer of its own, moved on from the window's event loop, and the answer
// read on a worker thread. Never the shared transfer of the background
// refresh, and never a wait on the window's thread.
#include <QObject>
#include <QTimer>
#include <string>

#include "project/ChannelAddress.h"
#include "retrieval/ParallelFetcher.h"

namespace zp {

class AddressCheck : public QObject {
  Q_OBJECT
 public:
  explicit AddressCheck(QObject* parent = nullptr);
  ~AddressCheck() override;

  // Applies to the checks started afterwards; for tests.
  void setLimits(const TransferLimits& limits) { fetcher_.setLimits(limits); }
  // Starts a check, dropping one that runs.
  void start(const std::string& address, const std::string& user, const std::string& password);
  // Drops the check that runs: finished() does not come for it.
  void cancel();
  bool running() const { return running_; }

 signals:
  void finished(const zp::AddressAnswer& answer);

 private:
  void step();

  ParallelFetcher fetcher_{1, 1};
  QTimer pump_;
  std::string address_;
  int generation_ = 0;  // a cancelled check's answer is not wanted
  bool running_ = false;
};

}  // namespace zp
