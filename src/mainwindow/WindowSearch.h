#pragma once
// The window's search index (Data/search.sqlite): opened and brought in step
// with the channels on a worker at start-up, then followed by every write of
// a cache file (project/IndexFollower.h). Searches and counts run on a
// worker too; of the searches asked for while one runs only the latest is
// run and answered, so that typing never queues work nor shows stale news.
#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/SearchIndex.h"

namespace zp {

class WindowSearch : public QObject {
  Q_OBJECT
 public:
  explicit WindowSearch(QObject* parent = nullptr);
  ~WindowSearch() override;

  // Opens the index at path and syncs it with the channels, off this thread;
  // readOnly: the folder is not the window's to write, the index is only read.
  void start(const std::string& path, std::vector<IndexedChannel> channels, bool readOnly);
  // Whether the index answers for every channel.
  bool ready() const { return index_ && ready_; }
  // Whether the index is being made or brought in step.
  bool preparing() const { return preparing_; }

  // Searches; found answers this request unless a later one was asked for.
  void search(SearchRequest request);
  // The count of each request (none where one failed); counted answers.
  void count(std::vector<SearchRequest> requests);

 signals:
  void readyChanged(bool ready);
  void found(const std::vector<SearchHit>& hits);
  void counted(const std::vector<std::optional<std::size_t>>& counts);

 private:
  void runSearch(SearchRequest request);

  std::shared_ptr<SearchIndex> index_;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  bool ready_ = false;
  bool preparing_ = false;
  bool searching_ = false;
  std::optional<SearchRequest> waiting_;  // the latest asked for while one ran
  bool counting_ = false;
  std::optional<std::vector<SearchRequest>> countWaiting_;
};

}  // namespace zp
