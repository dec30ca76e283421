#pragma once
// The search index follows every cache file the program writes or deletes:
// merges (on the refresh engine's workers, see project/RefreshEngine.h),
// marks, stars, deleted news, retention and channels removed. clsItem tells
// the follower set for the process after each write of a cache file, and
// clsProject after deleting a channel's files; without one (the default)
// nothing is told.
//
// A write with new or changed news is indexed at once on the writer's own
// thread, from the document just written (nothing is read again): a merge's
// worker, the retention pass's. A write of read states and stars only (a
// mark on the window's thread) and a deleted channel are queued for the
// follower's own thread, so that the window never waits for the index.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "search/SearchIndex.h"

namespace zp {

class clsItem;
class clsRSS;
struct ChannelParticulars;

IndexedChannel indexedChannelOf(const ChannelParticulars& channel);
IndexedChannel indexedChannelOf(const clsItem& channel);
std::vector<IndexedChannel> indexedChannelsOf(const std::vector<ChannelParticulars>& channels);

class IndexFollower {
 public:
  explicit IndexFollower(std::shared_ptr<SearchIndex> index);
  // Applies what is queued, then ends its thread.
  ~IndexFollower();
  IndexFollower(const IndexFollower&) = delete;
  IndexFollower& operator=(const IndexFollower&) = delete;

  SearchIndex& index() { return *index_; }

  // The channel's cache file was written with document and is now at
  // stamp; sameNewsAs: the file it replaced, when only read states and
  // stars changed since.
  void written(const IndexedChannel& channel, const clsRSS& document, const IndexStamp& stamp,
               const std::optional<IndexStamp>& sameNewsAs);
  // A channel's file was deleted (any of its files: the index drops the
  // channel of a cache file).
  void removed(const std::string& path);
  // Returns once everything queued so far is applied.
  void waitIdle();

 private:
  void post(std::function<void()> job);
  void run();

  std::shared_ptr<SearchIndex> index_;
  std::mutex mutex_;
  std::condition_variable came_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// The follower every write of a cache file in this process tells; nullptr
// for none. Safe on any thread.
void setIndexFollower(std::shared_ptr<IndexFollower> follower);
std::shared_ptr<IndexFollower> indexFollower();

}  // namespace zp
