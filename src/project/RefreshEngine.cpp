/*
 * Runs channel refreshes on one transfer thread and a pool of workers that share mutex_. A caller
 * records a slot under a fresh id and posts a command. The transfer thread takes the whole batch
 * of commands, drives the fetcher or the test transport, and turns each result whose slot still
 * exists into a Merge. A worker runs finish on it outside the lock, then removes the slot and
 * reports to the listener.
 */
#include "project/RefreshEngine.h"

#include <exception>
#include <unordered_set>
#include <utility>

namespace zp {
namespace {

// The longest wait for the network before the transfer thread looks at its
// commands again; a command wakes it at once anyway.
constexpr int kPollMs = 1000;

}  // namespace

RefreshListener::~RefreshListener() = default;

void RefreshListener::mergeDropped(const ChannelParticulars&) {}

// fetcher_ is declared after options_, so it reads the values already moved into options_ rather
// than the moved-from argument.
RefreshEngine::RefreshEngine(RefreshListener& listener, RefreshEngineOptions options)
    : listener_(listener),
      options_(std::move(options)),
      fetcher_(options_.maxTransfers, options_.maxPerHost) {
  fetcher_.setLimits(options_.limits);
  if (!options_.finish) options_.finish = finishRefresh;
  // The threads start only once finish has a value, because the workers call it.
  transfers_ = std::thread([this] { transferLoop(); });
  // Zero workers would leave merges untaken, so at least one is started.
  const std::size_t workers = options_.workers > 0 ? options_.workers : 1;
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

// Clearing the maps means no late result finds a slot, and both loops return on stopping_ without
// reporting. The transfer thread may be asleep on commandsCame_ or in fetcher_.wait, so each of
// them is woken.
RefreshEngine::~RefreshEngine() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    slots_.clear();
    idOf_.clear();
    merges_.clear();
  }
  commandsCame_.notify_all();
  mergesCame_.notify_all();
  fetcher_.wakeUp();
  transfers_.join();
  for (std::thread& worker : workers_) worker.join();
}

void RefreshEngine::post(Command command) {
  // The thread takes every command at once: one wake-up for a batch.
  const bool wake = commands_.empty();
  commands_.push_back(std::move(command));
  if (!wake) return;
  // The transfer thread may be inside fetcher_.wait rather than on commandsCame_, so both are
  // woken.
  commandsCame_.notify_one();
  fetcher_.wakeUp();
}

void RefreshEngine::setLimits(const TransferLimits& limits) {
  std::lock_guard lock(mutex_);
  post({Command::setLimits, 0, {}, limits});
}

bool RefreshEngine::enqueue(const ChannelParticulars& channel, bool urgent) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  if (auto it = idOf_.find(channel.key); it != idOf_.end()) {
    if (urgent && !slots_.at(it->second).merging) post({Command::moveFirst, it->second});
    return false;
  }
  // Ids only grow and are never reused, so a late result for a dropped channel cannot match a
  // newer slot with the same key.
  const std::size_t id = nextId_++;
  slots_.emplace(id, Slot{id, channel});
  idOf_.emplace(channel.key, id);
  post({urgent ? Command::addFirst : Command::add, id, channel});
  return true;
}

void RefreshEngine::drop(const std::string& key) {
  auto it = idOf_.find(key);
  if (it == idOf_.end()) return;
  const std::size_t id = it->second;
  // A merge under way runs to its end; its outcome finds no slot and is dropped.
  if (!slots_.at(id).merging) post({Command::cancel, id});
  // A merge that no worker has taken yet is removed here, so it never runs.
  std::erase_if(merges_, [id](const Merge& m) { return m.id == id; });
  slots_.erase(id);
  idOf_.erase(it);
}

void RefreshEngine::cancel(const std::string& key) {
  std::lock_guard lock(mutex_);
  drop(key);
}

// drop erases the entry, so each turn of the loop takes the first key anew.
void RefreshEngine::cancelAll() {
  std::lock_guard lock(mutex_);
  while (!idOf_.empty()) drop(idOf_.begin()->first);
}

bool RefreshEngine::isPending(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return idOf_.count(key) > 0;
}

std::size_t RefreshEngine::pending() const {
  std::lock_guard lock(mutex_);
  return slots_.size();
}

RefreshEngine::Slot* RefreshEngine::slotById(std::size_t id) {
  auto it = slots_.find(id);
  return it == slots_.end() ? nullptr : &it->second;
}

void RefreshEngine::transferLoop() {
  for (;;) {
    std::vector<Command> commands;
    {
      std::unique_lock lock(mutex_);
      // While transfers are under way the thread does not block here; it goes on to step them,
      // then waits at most kPollMs.
      if (fetcher_.pending() == 0)
        commandsCame_.wait(lock, [this] { return stopping_ || !commands_.empty(); });
      if (stopping_) break;
      commands.swap(commands_);
    }
    std::unordered_set<std::size_t> cancelled;
    std::vector<FetchResult> done;
    for (Command& c : commands) {
      switch (c.kind) {
        case Command::add:
        case Command::addFirst:
          // The side file's validators are read here, off the caller's thread.
          if (options_.transport) {
            // With a transport, each fetch is answered at once in command order, so addFirst has
            // no effect.
            FetchJob job = refreshJob(c.channel, c.id);
            done.push_back({c.id, options_.transport(job)});
            break;
          }
          fetcher_.add(refreshJob(c.channel, c.id), c.kind == Command::addFirst);
          break;
        case Command::moveFirst:
          fetcher_.moveFirst(c.id);
          break;
        case Command::cancel:
          cancelled.insert(c.id);
          break;
        case Command::setLimits:
          fetcher_.setLimits(c.limits);
          break;
      }
    }
    fetcher_.cancel(cancelled);  // at once: a stopped run may hold many
    for (FetchResult& result : fetcher_.step()) done.push_back(std::move(result));
    if (!done.empty()) {
      std::lock_guard lock(mutex_);
      for (FetchResult& result : done) {
        Slot* slot = slotById(result.id);
        if (!slot) continue;  // cancelled meanwhile
        // merging stops drop from cancelling a transfer that has ended, and stops enqueue from
        // moving it ahead.
        slot->merging = true;
        merges_.push_back({result.id, slot->channel, std::move(result.document)});
        mergesCame_.notify_one();
      }
    }
    fetcher_.wait(kPollMs);
  }
  fetcher_.cancelAll();
}

void RefreshEngine::workerLoop() {
  for (;;) {
    Merge merge;
    {
      std::unique_lock lock(mutex_);
      mergesCame_.wait(lock, [this] { return stopping_ || !merges_.empty(); });
      if (stopping_) return;
      merge = std::move(merges_.front());
      merges_.pop_front();
    }
    RefreshOutcome outcome;
    // An exception from finish becomes a contentError outcome for the channel instead of ending
    // the worker.
    try {
      outcome = options_.finish(merge.channel, std::move(merge.document));
    } catch (const std::exception& e) {
      outcome.key = merge.channel.key;
      outcome.status = {Failure::contentError, 0, e.what()};
    }
    bool dropped = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      dropped = !slotById(merge.id);  // cancelled while it ran
      if (!dropped) {
        // The slot goes only after finish, so enqueueing the same key during a merge returns
        // false.
        slots_.erase(merge.id);
        idOf_.erase(merge.channel.key);
      }
    }
    // The listener is called outside the lock, so it may call back into the engine.
    if (dropped)
      listener_.mergeDropped(merge.channel);
    else
      listener_.refreshed(std::move(outcome));
  }
}

}  // namespace zp
