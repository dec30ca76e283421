#include "mainwindow/WindowSearch.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "base/ProcessMemory.h"
#include "mainwindow/WorkerPool.h"
#include "project/IndexFollower.h"
#include "search/IndexSync.h"

namespace zp {
namespace {

// Marks are written on the window's thread and reach the index through the
// follower's queue: a search or count asked for after them waits for them
// here, on its worker.
void afterQueuedMarks() {
  if (std::shared_ptr<IndexFollower> follower = indexFollower()) follower->waitIdle();
}

// On a worker: the index made or brought in step with the channels, then
// followed by every write of a cache file; read only while another holds the
// program folder.
std::shared_ptr<SearchIndex> openForTheWindow(const std::string& path,
                                              const std::vector<IndexedChannel>& channels,
                                              bool readOnly,
                                              const std::shared_ptr<std::atomic<bool>>& stop) {
  if (readOnly) return SearchIndex::open(path, SearchIndex::Access::read);
  IndexReady prepared = prepareIndex(path, channels, stop.get());
  if (!prepared.index || stop->load()) return prepared.index;
  // From here on every write of a cache file reaches the index; one more pass
  // (stamps only) takes in those written during the first.
  setIndexFollower(std::make_shared<IndexFollower>(prepared.index));
  syncIndex(*prepared.index, channels, stop.get());
  prepared.index->settle();
  returnFreedMemory();
  return prepared.index;
}

}  // namespace

WindowSearch::WindowSearch(QObject* parent) : QObject(parent) {}

WindowSearch::~WindowSearch() {
  stop_->store(true);
  // Writes after the window are no longer its index's.
  if (index_) setIndexFollower(nullptr);
}

void WindowSearch::start(const std::string& path, std::vector<IndexedChannel> channels,
                         bool readOnly) {
  preparing_ = true;
  auto* job = new QFutureWatcher<std::shared_ptr<SearchIndex>>(this);
  connect(job, &QFutureWatcher<std::shared_ptr<SearchIndex>>::finished, this, [this, job] {
    job->deleteLater();
    index_ = job->result();
    preparing_ = false;
    ready_ = index_ && index_->complete();
    emit readyChanged(ready());
  });
  job->setFuture(QtConcurrent::run(workerPool(), openForTheWindow, path, std::move(channels),
                                   readOnly, stop_));
}

void WindowSearch::search(SearchRequest request) {
  if (searching_) {
    waiting_ = std::move(request);
    return;
  }
  runSearch(std::move(request));
}

void WindowSearch::runSearch(SearchRequest request) {
  searching_ = true;
  auto* job = new QFutureWatcher<std::vector<SearchHit>>(this);
  connect(job, &QFutureWatcher<std::vector<SearchHit>>::finished, this, [this, job] {
    job->deleteLater();
    searching_ = false;
    if (waiting_) {  // asked for meanwhile: this answer is stale
      SearchRequest next = std::move(*waiting_);
      waiting_.reset();
      runSearch(std::move(next));
      return;
    }
    emit found(job->result());
  });
  job->setFuture(QtConcurrent::run(workerPool(), [index = index_, request = std::move(request)] {
    afterQueuedMarks();
    return index ? index->search(request).value_or(std::vector<SearchHit>{})
                 : std::vector<SearchHit>{};
  }));
}

void WindowSearch::count(std::vector<SearchRequest> requests) {
  if (!index_) return;
  if (counting_) {
    countWaiting_ = std::move(requests);
    return;
  }
  counting_ = true;
  using Counts = std::vector<std::optional<std::size_t>>;
  auto* job = new QFutureWatcher<Counts>(this);
  connect(job, &QFutureWatcher<Counts>::finished, this, [this, job] {
    job->deleteLater();
    counting_ = false;
    emit counted(job->result());
    if (countWaiting_) {
      std::vector<SearchRequest> next = std::move(*countWaiting_);
      countWaiting_.reset();
      count(std::move(next));
    }
  });
  job->setFuture(QtConcurrent::run(workerPool(), [index = index_, requests = std::move(requests)] {
    afterQueuedMarks();
    Counts counts;
    for (const SearchRequest& request : requests) counts.push_back(index->count(request));
    return counts;
  }));
}

}  // namespace zp
