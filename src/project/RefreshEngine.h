#pragma once
// The one queue of channel refreshes. The window's walk, refresh now, a
// channel shown or added before it was ever fetched, an import and the
// command line all hand their channels to it.
//
// Transfers run on a thread of the engine's own, on libcurl's multi
// interface: at most six at once and two to one host and port, the rest in
// the order they came (ahead of them, those asked for urgently). What a
// transfer brings is read, merged and written on the engine's workers, on
// objects of their own. The outcome goes to the listener as a value, on one
// of the engine's threads; nothing of the caller's is touched meanwhile.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "project/ChannelRefresh.h"
#include "retrieval/ParallelFetcher.h"

namespace zp {

class RefreshListener {
 public:
  virtual ~RefreshListener();
  // One channel's refresh ended; on a thread of the engine's. Never called
  // for a refresh that was cancelled before its outcome was known.
  virtual void refreshed(RefreshOutcome outcome) = 0;
  // A channel cancelled while its merge ran: the merge wrote its files after
  // the cancel (a deleted channel's files come back). On a thread of the
  // engine's; not while the engine ends.
  virtual void mergeDropped(const ChannelParticulars& channel);
};

struct RefreshEngineOptions {
  std::size_t maxTransfers = 6;
  std::size_t maxPerHost = 2;
  std::size_t workers = 2;
  TransferLimits limits;
  // What a worker does with a fetched document; finishRefresh unless a test
  // needs to hold a merge.
  std::function<RefreshOutcome(const ChannelParticulars&, FetchedDocument)> finish;
  // What answers a fetch in place of the network, on the transfer thread, one
  // fetch after the other in the order they are queued; for benches that
  // simulate servers. None: libcurl, as limited above.
  std::function<FetchedDocument(const FetchJob&)> transport;
};

class RefreshEngine {
 public:
  explicit RefreshEngine(RefreshListener& listener, RefreshEngineOptions options = {});
  // Ends the transfers at once; a merge under way finishes (its file is
  // written whole) but is not reported.
  ~RefreshEngine();
  RefreshEngine(const RefreshEngine&) = delete;
  RefreshEngine& operator=(const RefreshEngine&) = delete;

  // Applies to the transfers started afterwards.
  void setLimits(const TransferLimits& limits);
  // Queues the channel's refresh; urgent ones go ahead of those waiting.
  // False when the channel is already queued or under way (an urgent request
  // then moves it ahead when it is still waiting).
  bool enqueue(const ChannelParticulars& channel, bool urgent = false);
  // Drops the channel's refresh wherever it is; no other channel is touched.
  void cancel(const std::string& key);
  void cancelAll();
  bool isPending(const std::string& key) const;
  // Channels queued or under way.
  std::size_t pending() const;

 private:
  struct Slot {
    std::size_t id;
    ChannelParticulars channel;
    bool merging = false;  // past its transfer: only its outcome can be dropped
  };
  struct Merge {
    std::size_t id;
    ChannelParticulars channel;
    FetchedDocument document;
  };
  // What the transfer thread is to do with its fetcher next.
  struct Command {
    enum Kind { add, addFirst, moveFirst, cancel, setLimits } kind;
    std::size_t id = 0;
    ChannelParticulars channel = {};
    TransferLimits limits = {};
  };

  void post(Command command);  // with mutex_ held
  void transferLoop();
  void workerLoop();
  Slot* slotById(std::size_t id);     // with mutex_ held
  void drop(const std::string& key);  // with mutex_ held

  RefreshListener& listener_;
  RefreshEngineOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable commandsCame_;
  std::condition_variable mergesCame_;
  std::unordered_map<std::size_t, Slot> slots_;
  std::unordered_map<std::string, std::size_t> idOf_;  // by channel key
  std::size_t nextId_ = 1;
  std::vector<Command> commands_;
  std::deque<Merge> merges_;
  bool stopping_ = false;
  ParallelFetcher fetcher_;  // the transfer thread's alone, but for wakeUp()
  std::thread transfers_;
  std::vector<std::thread> workers_;
};

}  // namespace zp
