#include "search/IndexSync.h"

#include <set>
#include <string>

#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "search/IndexDatabase.h"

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
    // No one waits for this writer and nothing is lost if it stops half way:
    // one transaction, each channel written as soon as it is read.
    {
      SearchIndex::Batch batch(index);
      for (const IndexedChannel* channel : distinct) {
        if (stopped(stop) || failed) break;
        const IndexStamp stamp = IndexStamp::of(channel->cachePath);
        if (stamp.size < 0) continue;
        clsRSS document;
        const bool readable = readFeedFile(channel->cachePath, document).isOk();
        ++outcome.read;
        failed = !batch.index(*channel, readable ? &document : nullptr, stamp);
      }
      failed = failed || stopped(stop) || !batch.commit();
    }
    outcome.complete = !failed;
    if (outcome.complete) index.setComplete();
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
        if (!whole || !SearchIndex::publish(std::move(built))) ready.outcome = {};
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
