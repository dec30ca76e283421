#pragma once
// Many GETs at once on transfers of its own, for refreshing many channels:
// at most maxActive requests run together and at most maxPerHost to one host
// and port; the rest wait their turn in the order they were added. It never
// blocks: whoever owns it calls step() from its loop, which moves the
// transfers on and hands back those that ended. One thread only, except
// wakeUp().
#include <curl/curl.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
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
  // Queues a fetch, at the end or (first) ahead of those waiting. "file://"
  // addresses are read at the next step(), without a transfer. A conditional
  // fetch whose answer may refuse its validators is made once more without
  // them, as fetchDocument does, and only that answer is handed back.
  void add(FetchJob job, bool first = false);
  // Drops the fetches with these ids, queued or running; they are not reported.
  void cancel(const std::unordered_set<std::size_t>& ids);
  // Moves the fetch with this id ahead of the others waiting, when it waits.
  void moveFirst(std::size_t id);
  // Moves the transfers on without waiting and returns those that ended
  // (completed, failed or read from a file) since the last call.
  std::vector<FetchResult> step();
  // Waits up to timeoutMs for network activity, or until wakeUp(). Returns
  // at once when no transfer runs.
  void wait(int timeoutMs);
  // Ends a wait() of another thread now, or the next one when none is under
  // way. Safe on any thread.
  void wakeUp();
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
  struct Waiting {
    FetchJob job;
    std::string host;                // worked out once: a long queue is looked through often
    bool validatorsRefused = false;  // asked again without them
  };
  std::list<Waiting> queue_;
  std::vector<std::unique_ptr<Running>> running_;
  std::map<std::string, std::size_t> perHost_;
  std::size_t peakActive_ = 0, peakPerHost_ = 0;
};

// "host:port" of an http or https address (the port made explicit), or the
// whole address when it has none: the key of the per-host limit.
std::string hostAndPort(const std::string& address);

}  // namespace zp
