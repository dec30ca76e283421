#pragma once
// The refresh engine's window side: what the window asked for and why, the
// progress it shows in the status line, what the pop-up announces, and the
// outcomes handed to the window on its own thread. Nothing here waits: the
// engine fetches and merges on threads of its own.
#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "project/ChannelRefresh.h"
#include "project/RefreshEngine.h"

namespace zp {

class WindowRefresh : public QObject, public RefreshListener {
  Q_OBJECT
 public:
  explicit WindowRefresh(QObject* parent = nullptr);
  ~WindowRefresh() override;

  // Applies to the transfers started afterwards; for tests and benches.
  void setLimits(const TransferLimits& limits);
  // The channels the schedule found due; news are announced once those
  // under way are back: by the channel's name, or how many channels brought
  // news.
  void refreshDue(const std::vector<ChannelParticulars>& channels);
  // The channel was asked for and has not come back.
  bool asked(const std::string& key) const { return asked_.count(key) > 0; }
  // Refresh now (announce: the pop-up sums the run up when it ends), or
  // quietly (never-fetched channels at start-up, an import). Channels asked
  // for while a run is under way join it.
  void refreshMany(const std::vector<ChannelParticulars>& channels, bool announce);
  // A channel the user waits for (shown before it was ever fetched): ahead
  // of the others.
  void fetchNow(const ChannelParticulars& channel);
  // Esc and the button: the run's channels not yet done are dropped.
  void stopRun();
  // A channel that left the project: whatever its refresh brings is dropped.
  void forget(const std::string& key);
  void stopAll();
  // Every request is refused from now on, and why said instead (a folder
  // that cannot keep what a refresh brings).
  void refuse(const QString& why) { refusal_ = why; }
  // While held (a modal dialog is open), outcomes wait; they come when the
  // hold ends. Holds nest.
  void holdOutcomes(bool hold);

  // A run of many channels is under way.
  bool running() const { return runTotal_ > 0; }
  // Anything asked for that has not come back.
  bool busy() const { return !asked_.empty(); }
  // What the status line says of the refreshes now; empty when none runs.
  QString progress() const;

  // The engine's side, on one of its threads: handed on to the window's.
  void refreshed(RefreshOutcome outcome) override;
  void mergeDropped(const ChannelParticulars& channel) override;

 signals:
  // On the window's thread, one channel at a time.
  void channelRefreshed(const zp::RefreshOutcome& outcome);
  // What the status line should say now; empty: ready.
  void statusChanged(const QString& text);
  void announce(const QString& text);
  void runningChanged(bool running);
  // A channel's refresh was dropped while its merge wrote the channel's
  // files (the channel was deleted meanwhile): files nobody uses may stay.
  void filesWrittenAfterDrop(const std::string& address);

 private:
  enum class Why { walk, run, urgent };
  struct Asked {
    std::string title;
    Why why;
  };

  void take(const RefreshOutcome& outcome);
  void ask(const ChannelParticulars& channel, Why why);
  void endRun(bool stopped);
  void sayProgress() { emit statusChanged(progress()); }

  std::unique_ptr<RefreshEngine> engine_;
  int holds_ = 0;
  std::vector<RefreshOutcome> held_;
  std::map<std::string, Asked> asked_;  // by channel key
  std::set<std::string> runLeft_;       // the run's channels still to come
  int runTotal_ = 0;
  int runDone_ = 0;
  bool runAnnounces_ = false;
  QString refusal_;
  int runWithNews_ = 0;
  std::string firstWithNews_;
  std::vector<std::string> dueWithNews_;  // titles, until the due channels are back
};

}  // namespace zp
