#include "retrieval/Transfer.h"

#include "retrieval/EventPump.h"

namespace zp {
namespace {

// The longest wait for the network before the window gets its events again.
constexpr int kPumpIntervalMs = 50;

}  // namespace

// The request running in the shared multi handle. Lives on the stack of the
// fetch that made it.
struct Transfer::Running {
  Running(CURLM* multi, TransferRequest& request) : multi(multi), request(request) {}
  ~Running() { leaveMulti(); }
  void leaveMulti() {
    if (inMulti) curl_multi_remove_handle(multi, request.easy());
    inMulti = false;
  }
  CURLM* multi;
  TransferRequest& request;
  bool inMulti = false;
  bool cancelled = false;
};

Transfer& Transfer::shared() {
  static Transfer instance;
  return instance;
}

Transfer::Transfer() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

Transfer::~Transfer() {
  if (multi_) curl_multi_cleanup(multi_);
}

void Transfer::cancel() {
  if (!current_) return;
  current_->cancelled = true;
  current_->leaveMulti();
  current_ = nullptr;
}

TransferResponse Transfer::fetch(std::string_view address, std::string_view user,
                                 std::string_view password, const Validators& validators) {
  cancel();
  lastStatusText_.clear();
  TransferResponse failed;
  failed.failure = Failure::network;
  if (!multi_) return failed;
  TransferRequest request(limits_, address, user, password, validators);
  if (!request.easy()) return failed;
  Running running(multi_, request);
  if (curl_multi_add_handle(multi_, request.easy()) != CURLM_OK) return failed;
  running.inMulti = true;
  current_ = &running;
  // Whatever way this frame is left, the transfer must not point into it.
  struct Release {
    Transfer& transfer;
    Running& running;
    ~Release() {
      if (transfer.current_ == &running) transfer.current_ = nullptr;
    }
  } release{*this, running};

  CURLcode result = CURLE_OK;
  if (!runToEnd(running, result)) {
    failed.failure = Failure::cancelled;
    return failed;
  }
  running.leaveMulti();
  TransferResponse response = request.finish(result);
  lastStatusText_ = response.statusText;
  return response;
}

bool Transfer::runToEnd(Running& running, CURLcode& result) {
  for (;;) {
    int active = 0;
    if (curl_multi_perform(multi_, &active) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      return true;
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == running.request.easy()) {
        result = message->data.result;
        return true;
      }
    }
    curl_multi_poll(multi_, nullptr, 0, kPumpIntervalMs, nullptr);
    letEventsRun();
    if (running.cancelled) return false;
  }
}

}  // namespace zp
