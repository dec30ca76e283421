#include "search/IndexSync.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "search/IndexDatabase.h"
#include "search/IndexedNews.h"

namespace zp {
namespace {

// A batch writes this many news, or this many channels, in one transaction:
// few commits for speed, and none so long that a merge waits much for it.
constexpr int kBatchNews = 5000;
constexpr int kBatchChannels = 200;

struct Pending {
  const IndexedChannel* channel;
  IndexStamp stamp;
  clsRSS document;
  bool readable;
};

bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

// A channel read for a build, its news's texts taken: the reading and the
// HTML read as text (a third of the work) go on a thread of their own while
// SQLite writes the channel before.
struct ReadChannel {
  const IndexedChannel* channel;
  IndexStamp stamp;
  bool readable = false;
  clsRSS document;
  std::vector<IndexedNews> news;  // pointing into document
  std::vector<IndexedText> texts;
};

class ReadAhead {
 public:
  ReadAhead(const std::vector<const IndexedChannel*>& channels, const std::atomic<bool>* stop)
      : thread_([this, &channels, stop] {
          for (const IndexedChannel* channel : channels) {
            if (stopped(stop)) break;
            auto read = std::make_unique<ReadChannel>();
            read->channel = channel;
            read->stamp = IndexStamp::of(channel->cachePath);
            if (read->stamp.size < 0) continue;
            read->readable = readFeedFile(channel->cachePath, read->document).isOk();
            if (read->readable) {
              read->news = indexedNewsOf(read->document);
              read->texts.resize(read->news.size());
              for (size_t i = 0; i < read->news.size(); ++i)
                if (read->news[i].status != Deleted)
                  read->texts[i] = indexedTextOf(*read->news[i].item);
            }
            if (!put(std::move(read))) return;
          }
          put(nullptr);
        }) {}
  ~ReadAhead() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  // The next channel read; nullptr after the last.
  std::unique_ptr<ReadChannel> take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !ready_.empty(); });
    std::unique_ptr<ReadChannel> next = std::move(ready_.front());
    ready_.pop_front();
    changed_.notify_all();
    return next;
  }

 private:
  // A few channels ahead at most: the documents are large.
  static constexpr size_t kAhead = 4;
  bool put(std::unique_ptr<ReadChannel> read) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return cancelled_ || ready_.size() < kAhead; });
    if (cancelled_) return false;
    ready_.push_back(std::move(read));
    changed_.notify_all();
    return true;
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<ReadChannel>> ready_;
  bool cancelled_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

// An index made from nothing: no one waits for this writer and nothing is
// lost if it stops half way, so everything goes in one transaction.
void buildFrom(SearchIndex& index, const std::vector<const IndexedChannel*>& channels,
               const std::atomic<bool>* stop, IndexSyncOutcome& outcome) {
  bool failed = false;
  {
    SearchIndex::Batch batch(index);
    ReadAhead reading(channels, stop);
    while (std::unique_ptr<ReadChannel> read = reading.take()) {
      ++outcome.read;
      failed = !(read->readable ? batch.index(*read->channel, read->document, read->stamp,
                                              read->news, read->texts)
                                : batch.index(*read->channel, nullptr, read->stamp));
      if (failed) break;
    }
    failed = failed || stopped(stop) || !batch.commit();
  }
  outcome.complete = !failed;
  if (outcome.complete) index.setComplete();
}

}  // namespace

IndexSyncOutcome syncIndex(SearchIndex& index, const std::vector<IndexedChannel>& channels,
                           const std::atomic<bool>* stop) {
  IndexSyncOutcome outcome;
  std::set<std::string> files;
  std::vector<const IndexedChannel*> distinct;
  for (const IndexedChannel& channel : channels)
    if (files.insert(cacheFileName(channel.cachePath)).second) distinct.push_back(&channel);
  bool failed = false;
  const std::vector<std::string> known = index.cacheFiles();
  {
    SearchIndex::Batch batch(index);
    for (const std::string& file : known) {
      if (files.count(file)) continue;
      failed = failed || !batch.remove(file);
      ++outcome.removed;
    }
    failed = failed || !batch.commit();
  }

  if (index.building()) {
    buildFrom(index, distinct, stop, outcome);
    return outcome;
  }

  std::vector<Pending> pending;
  int pendingNews = 0;
  auto flush = [&] {
    SearchIndex::Batch batch(index);
    for (Pending& p : pending)
      failed = failed || !batch.index(*p.channel, p.readable ? &p.document : nullptr, p.stamp);
    failed = failed || !batch.commit();
    pending.clear();
    pendingNews = 0;
  };
  for (const IndexedChannel* channel : distinct) {
    if (stopped(stop) || failed) break;
    const IndexStamp stamp = IndexStamp::of(channel->cachePath);
    const std::optional<IndexStamp> known = index.stampOf(channel->cachePath);
    if (known ? *known == stamp : stamp.size < 0) continue;
    Pending& p = pending.emplace_back(Pending{channel, stamp, {}, false});
    p.readable = stamp.size >= 0 && readFeedFile(channel->cachePath, p.document).isOk();
    ++outcome.read;
    for (const clsRSSChannel& ch : p.document.objColChannels) pendingNews += ch.objColItems.Count();
    if (pendingNews >= kBatchNews || static_cast<int>(pending.size()) >= kBatchChannels) flush();
  }
  if (!pending.empty() && !failed) flush();
  outcome.complete = !failed && !stopped(stop);
  if (outcome.complete) index.setComplete();
  return outcome;
}

IndexReady prepareIndex(const std::string& path, const std::vector<IndexedChannel>& channels,
                        const std::atomic<bool>* stop) {
  IndexReady ready;
  for (int attempt = 0; attempt < 2; ++attempt) {
    ready.outcome = {};
    // An index to make from nothing is made whole beside the old one and
    // then put in its place; should that fail, it is made in place.
    if (!SearchIndex::holdsComplete(path)) {
      if (std::unique_ptr<SearchIndex> built = SearchIndex::build(path)) {
        ready.outcome = syncIndex(*built, channels, stop);
        const bool whole = ready.outcome.complete && !built->damaged();
        if (!whole) SearchIndex::abandon(std::move(built));
        if (stopped(stop)) return {};
        if (!whole || !SearchIndex::publish(std::move(built), stop)) ready.outcome = {};
        if (stopped(stop)) return {};
      }
    }
    ready.index = SearchIndex::open(path, SearchIndex::Access::write);
    if (!ready.index) return ready;
    // What changed while the index was being made.
    const IndexSyncOutcome since = syncIndex(*ready.index, channels, stop);
    ready.outcome.read += since.read;
    ready.outcome.removed += since.removed;
    ready.outcome.complete = since.complete;
    if (!ready.index->damaged()) break;
    ready.index.reset();
    SearchIndex::discard(path);
  }
  return ready;
}

}  // namespace zp
