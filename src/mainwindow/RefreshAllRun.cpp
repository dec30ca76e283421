/*
 * Refreshes a list of channels. start queues a transfer per channel, and a timer calls step, which
 * hands each fetched channel to a worker. take counts each outcome and signals it. finishIfDone
 * ends the run once, when no transfer or worker remains and either every channel is done or the
 * run was cancelled.
 */
#include "mainwindow/RefreshAllRun.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace zp {
namespace {

// How often the transfers are moved on: often enough for a few megabytes a
// second, rare enough to cost the window nothing.
constexpr int kStepIntervalMs = 10;

}  // namespace

RefreshAllRun::RefreshAllRun(std::vector<ChannelParticulars> channels, QObject* parent)
    : QObject(parent), channels_(std::move(channels)) {
  pump_.setInterval(kStepIntervalMs);
  connect(&pump_, &QTimer::timeout, this, &RefreshAllRun::step);
}

RefreshAllRun::~RefreshAllRun() { fetcher_.cancelAll(); }

void RefreshAllRun::start() {
  for (std::size_t i = 0; i < channels_.size(); ++i) fetcher_.add(refreshJob(channels_[i], i));
  emit progress(0, static_cast<int>(channels_.size()));
  pump_.start();
  // The first step runs as soon as the event loop turns, not an interval later; with no channels
  // it ends the run at once, since a done_ of 0 is not below a total of 0.
  QTimer::singleShot(0, this, &RefreshAllRun::step);
}

void RefreshAllRun::cancel() {
  if (over_) return;
  cancelled_ = true;
  fetcher_.cancelAll();
  finishIfDone();
}

void RefreshAllRun::step() {
  for (FetchResult& result : fetcher_.step()) {
    ++merging_;
    auto* watcher = new QFutureWatcher<RefreshOutcome>(this);
    connect(watcher, &QFutureWatcher<RefreshOutcome>::finished, this, [this, watcher] {
      // deleteLater deletes only once control returns to the event loop, so result() below still
      // reads a live watcher.
      watcher->deleteLater();
      --merging_;
      take(watcher->result());
    });
    // The particulars are copied: the worker shares nothing with the window.
    watcher->setFuture(QtConcurrent::run(
        [particulars = channels_[result.id], doc = std::move(result.document)]() mutable {
          return finishRefresh(particulars, std::move(doc));
        }));
  }
  finishIfDone();
}

void RefreshAllRun::take(RefreshOutcome outcome) {
  ++done_;
  // Post-increment: every changed outcome is counted, but only the first records a title.
  if (outcome.changed && withNews_++ == 0) {
    for (const ChannelParticulars& c : channels_)
      if (c.key == outcome.key) firstWithNews_ = c.title;
  }
  emit channelDone(outcome);
  emit progress(static_cast<int>(done_), static_cast<int>(channels_.size()));
  finishIfDone();
}

void RefreshAllRun::finishIfDone() {
  if (over_ || merging_ > 0 || fetcher_.pending() > 0) return;
  if (!cancelled_ && done_ < channels_.size()) return;
  over_ = true;
  pump_.stop();
  emit finished();
}

}  // namespace zp
