#pragma once
// One refresh of many channels for the window: the transfers move on from
// the window's event loop, and each channel that came is read, merged and
// written on a worker thread, on objects of its own; the window only takes
// the outcomes.
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <vector>

#include "project/ChannelRefresh.h"
#include "retrieval/ParallelFetcher.h"

namespace zp {

class RefreshAllRun : public QObject {
  Q_OBJECT
 public:
  explicit RefreshAllRun(std::vector<ChannelParticulars> channels, QObject* parent = nullptr);
  ~RefreshAllRun() override;

  // Applies to the transfers started afterwards; for tests and benches.
  void setLimits(const TransferLimits& limits) { fetcher_.setLimits(limits); }
  void start();
  // No further transfer starts; the channels being written finish, and then
  // finished() comes.
  void cancel();
  bool cancelled() const { return cancelled_; }
  std::size_t total() const { return channels_.size(); }
  std::size_t done() const { return done_; }
  // Channels whose refresh brought news.
  int withNews() const { return withNews_; }
  // The title of the first of them.
  const std::string& firstWithNews() const { return firstWithNews_; }

 signals:
  void channelDone(const zp::RefreshOutcome& outcome);
  void progress(int done, int total);
  void finished();

 private:
  void step();
  void take(RefreshOutcome outcome);
  void finishIfDone();

  std::vector<ChannelParticulars> channels_;
  ParallelFetcher fetcher_;
  QTimer pump_;
  std::size_t done_ = 0;
  std::size_t merging_ = 0;
  int withNews_ = 0;
  std::string firstWithNews_;
  bool cancelled_ = false;
  bool over_ = false;
};

}  // namespace zp
