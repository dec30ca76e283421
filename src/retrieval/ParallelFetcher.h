#pragma once
// Many GETs at once on transfers of its own, for refreshing many channels:
// at most maxActive requests run together and at most maxPerHost to one host
// and port; the rest wait their turn in the order they were added. It never
// blocks: whoever owns it calls step() from its event loop, which moves the
// transfers on and hands back those that ended. One thread only.
#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Status.h"
#include "retrieval/Download.h"
#include "retrieval/TransferRequest.h"

namespace zp {

struct FetchJob {
  std::size_t id = 0;  // the caller's, handed back with the result
  std::string address;
  std::string user;
  std::string password;
  Validators validators;
};

struct FetchResult {
  std::size_t id = 0;
  FetchedDocument document;
};

class ParallelFetcher {
 public:
  explicit ParallelFetcher(std::size_t maxActive = 6, std::size_t maxPerHost = 2);
  ~ParallelFetcher();
  ParallelFetcher(const ParallelFetcher&) = delete;
  ParallelFetcher& operator=(const ParallelFetcher&) = delete;

  void setLimits(const TransferLimits& limits) { limits_ = limits; }
  // Queues a fetch. "file://" addresses are read at the next step(), without
  // a transfer.
  void add(FetchJob job);
  // Moves the transfers on without waiting and returns those that ended
  // (completed, failed or read from a file) since the last call.
  std::vector<FetchResult> step();
  // Waits up to timeoutMs for network activity; for owners without an event
  // loop of their own (tests, the command line). Returns at once when idle.
  void wait(int timeoutMs);
  // Drops every queued and running fetch; none of them is reported.
  void cancelAll();
  // Fetches queued or running.
  std::size_t pending() const { return queue_.size() + running_.size(); }
  // The most requests that ever ran together, overall and to one host and
  // port: what the limits held.
  std::size_t peakActive() const { return peakActive_; }
  std::size_t peakPerHost() const { return peakPerHost_; }

 private:
  struct Running;
  void startWhatFits(std::vector<FetchResult>& done);
  void finish(Running& running, CURLcode result, std::vector<FetchResult>& done);

  CURLM* multi_ = nullptr;
  std::size_t maxActive_, maxPerHost_;
  TransferLimits limits_;
  std::deque<FetchJob> queue_;
  std::vector<std::unique_ptr<Running>> running_;
  std::map<std::string, std::size_t> perHost_;
  std::size_t peakActive_ = 0, peakPerHost_ = 0;
};

// One GET on a transfer of its own, waited for on the calling thread: for a
// worker thread, never the window's. When stop turns true the fetch ends as
// Failure::cancelled within a tenth of a second.
FetchedDocument fetchOnOwnTransfer(const std::string& address, const TransferLimits& limits,
                                   const std::atomic<bool>* stop = nullptr);

// "host:port" of an http or https address (the port made explicit), or the
// whole address when it has none: the key of the per-host limit.
std::string hostAndPort(const std::string& address);

}  // namespace zp
