#pragma once
// The look at an address typed into the channel dialog: one fetch and the
// reading of its answer on a worker thread, with a transfer of its own. Never
// a wait on the window's thread, never a transfer moved on from it.
#include <QObject>
#include <atomic>
#include <memory>
#include <string>

#include "project/ChannelAddress.h"
#include "retrieval/TransferRequest.h"

namespace zp {

class AddressCheck : public QObject {
  Q_OBJECT
 public:
  explicit AddressCheck(QObject* parent = nullptr);
  // A check under way ends within a tenth of a second, unreported.
  ~AddressCheck() override;

  // Applies to the checks started afterwards; for tests.
  void setLimits(const TransferLimits& limits) { limits_ = limits; }
  // Starts a check, dropping one that runs.
  void start(const std::string& address, const std::string& user, const std::string& password);
  // Drops the check that runs: finished() does not come for it.
  void cancel();
  bool running() const { return running_; }

 signals:
  void finished(const zp::AddressAnswer& answer);

 private:
  TransferLimits limits_;
  // Turns true to end the check under way; each check has its own.
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  int generation_ = 0;  // a cancelled check's answer is not wanted
  bool running_ = false;
};

}  // namespace zp
