#pragma once
// The refresh schedule's window side: the clock (the system's, or a test's),
// Data/schedule.json read and written on workers, the channels due at a
// tick, and what the status line and a channel's tooltip say of it.
#include <QFuture>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "project/RefreshSchedule.h"

namespace zp {

class colItems;

class WindowSchedule : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<WallClock::time_point()>;

  explicit WindowSchedule(QObject* parent = nullptr);
  ~WindowSchedule() override;

  // For tests and benches: the time as they have it.
  void setClock(Clock clock) { clock_ = std::move(clock); }
  WallClock::time_point now() const { return clock_(); }
  // The user's interval for channels without one of their own, at once.
  void setDefaultInterval(std::chrono::minutes interval) { schedule_.setDefaultInterval(interval); }

  // Reads what the last run kept at path, on a worker; until it has come,
  // no channel is due. An unreadable file leaves every channel due.
  void load(const std::string& path);
  bool loaded() const { return loaded_; }
  // The project's channels now (new, gone, changed settings).
  void sync(const colItems& items) { schedule_.sync(scheduledChannels(items)); }
  // The channels of items due now, but those busy says are under way
  // already; each marked as handed over now.
  std::vector<std::string> takeDue(const colItems& items,
                                   const std::function<bool(const std::string&)>& busy);
  // Data/schedule.json below the program folder.
  static std::string defaultPath();
  void refreshed(const RefreshOutcome& outcome);
  // Writes the file on a worker when something changed since the last write
  // (and the last write has ended).
  void saveIfChanged();
  // Writes it now, waiting: at shutdown.
  void saveNow();

  // "Last refreshed ..., next ..." of the channel, in the catalogue's words.
  QString describe(const std::string& key) const;
  const RefreshSchedule& schedule() const { return schedule_; }

 private:
  QString timeText(WallClock::time_point at) const;

  Clock clock_;
  RefreshSchedule schedule_;
  std::string path_;
  bool loaded_ = false;
  bool changed_ = false;
  QFuture<void> writing_;
};

}  // namespace zp
