/*
 * Passes search index updates to a single worker thread and holds the follower for the whole
 * process. written indexes news that are new or changed at once, on the caller's thread. A write
 * that changes only marks, and a removal, become jobs that run() executes one at a time, in the
 * order they were posted. waitIdle blocks until the queue is empty and no job is running. The
 * destructor sets stopping_, but run() still empties the queue before it returns, so the join
 * waits for every queued job.
 */
#include "project/IndexFollower.h"

#include "project/ChannelRefresh.h"
#include "project/clsItem.h"
#include "search/IndexedNews.h"

namespace zp {
namespace {

// Function-local statics guard and hold the follower given to setIndexFollower. They are built on
// first use, whichever thread calls first.
std::mutex& followerMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<IndexFollower>& theFollower() {
  static std::shared_ptr<IndexFollower> follower;
  return follower;
}

}  // namespace

// Builds a temporary clsItem, so the cache path comes from localPath exactly as it does for a
// project item.
IndexedChannel indexedChannelOf(const ChannelParticulars& channel) {
  clsItem item;
  channelItemOf(channel, item);
  return indexedChannelOf(item);
}

IndexedChannel indexedChannelOf(const clsItem& channel) {
  return {channel.strURL, channel.localPath(), channel.strTitle};
}

std::vector<IndexedChannel> indexedChannelsOf(const std::vector<ChannelParticulars>& channels) {
  std::vector<IndexedChannel> out;
  out.reserve(channels.size());
  for (const ChannelParticulars& channel : channels) out.push_back(indexedChannelOf(channel));
  return out;
}

IndexFollower::IndexFollower(std::shared_ptr<SearchIndex> index)
    : index_(std::move(index)), thread_([this] { run(); }) {}

IndexFollower::~IndexFollower() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  came_.notify_one();
  thread_.join();
}

void IndexFollower::written(const IndexedChannel& channel, const clsRSS& document,
                            const IndexStamp& stamp, const std::optional<IndexStamp>& sameNewsAs) {
  if (!sameNewsAs) {
    index_->indexChannel(channel, &document, stamp);
    return;
  }
  // What the marks need, taken now: the document is the caller's.
  std::vector<IndexedNews> news = indexedNewsOf(document);
  // The queued job runs after the caller's document may be gone, so no item pointer is kept in the
  // copy it carries.
  for (IndexedNews& n : news) n.item = nullptr;
  post([this, channel, news = std::move(news), before = *sameNewsAs, stamp] {
    // The index did not hold the file the marks were written on: read it.
    if (!index_->applyMarks(channel.cachePath, news, before, stamp)) index_->indexChannel(channel);
  });
}

void IndexFollower::removed(const std::string& path) {
  post([this, path] { index_->removeChannel(path); });
}

void IndexFollower::waitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void IndexFollower::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  came_.notify_one();
}

void IndexFollower::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    came_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, with nothing left
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // busy_ keeps waitIdle waiting while a job runs with the lock released, even when jobs_ is
    // already empty.
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

void setIndexFollower(std::shared_ptr<IndexFollower> follower) {
  std::lock_guard lock(followerMutex());
  theFollower() = std::move(follower);
}

std::shared_ptr<IndexFollower> indexFollower() {
  std::lock_guard lock(followerMutex());
  return theFollower();
}

}  // namespace zp
