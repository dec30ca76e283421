/*
 * Links a RefreshSchedule to the window: the saved schedule text is read on the worker pool, and
 * until that read ends takeDue hands out nothing. takeDue syncs with the project's items, drops
 * keys that busy reports, and marks the rest started at the clock's time. refreshed records
 * outcomes and sets changed_, which saveIfChanged writes on a worker, one write at a time, and
 * saveNow writes while waiting. describe builds a channel's tooltip from its last refresh and next
 * due time.
 */
#include "mainwindow/WindowSchedule.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "language/colLanguage.h"
#include "mainwindow/WorkerPool.h"

namespace zp {
namespace {

// Catalogue section holding the texts that describe uses.
constexpr const char* kSection = "Schedule";
// Far more than a schedule of thousands of channels holds.
constexpr std::uintmax_t kMostBytes = 16 * 1024 * 1024;

// Looks up entry id in the catalogue, falling back to builtIn, with values filling its
// placeholders such as %1.
QString scheduleText(int id, const char* builtIn, std::vector<std::string> values = {}) {
  return QString::fromStdString(objLanguage().searchItemValue(kSection, id, builtIn, values));
}

}  // namespace

WindowSchedule::WindowSchedule(QObject* parent)
    : QObject(parent), clock_([] { return WallClock::now(); }) {}

// A write still under way finishes before the schedule is destroyed.
WindowSchedule::~WindowSchedule() { writing_.waitForFinished(); }

void WindowSchedule::load(const std::string& path) {
  path_ = path;
  loaded_ = false;
  // Owned by this object and released with deleteLater once its read has finished.
  auto* watcher = new QFutureWatcher<std::string>(this);
  connect(watcher, &QFutureWatcher<std::string>::finished, this, [this, watcher] {
    watcher->deleteLater();
    const std::string text = watcher->result();
    // A missing or damaged file: every channel is due, as after a first start.
    if (!text.empty()) (void)schedule_.restore(text);
    loaded_ = true;
  });
  // The read is capped at kMostBytes and runs on workerPool, so the window's thread never waits on
  // the disk.
  watcher->setFuture(
      QtConcurrent::run(workerPool(), [path] { return readSmallFile(path, kMostBytes); }));
}

std::string WindowSchedule::defaultPath() { return programFolder() + "/Data/schedule.json"; }

std::vector<std::string> WindowSchedule::takeDue(
    const colItems& items, const std::function<bool(const std::string&)>& busy) {
  if (!loaded_) return {};
  sync(items);
  const WallClock::time_point at = now();
  std::vector<std::string> due = schedule_.due(at);
  // Busy channels are removed before marking, so only those actually handed over are stamped as
  // started.
  std::erase_if(due, busy);
  for (const std::string& key : due) schedule_.started(key, at);
  return due;
}

void WindowSchedule::refreshed(const RefreshOutcome& outcome) {
  schedule_.refreshed(outcome, now());
  changed_ = true;
}

void WindowSchedule::saveIfChanged() {
  // While a write runs, changed_ stays true, so a later call writes the newer state.
  if (!changed_ || !loaded_ || path_.empty() || writing_.isRunning()) return;
  changed_ = false;
  // Path and JSON are taken by value on the window's thread; the worker never touches schedule_.
  writing_ = QtConcurrent::run(workerPool(), [path = path_, text = schedule_.toJson()] {
    // A failed write leaves the last one; the next change writes again.
    (void)writeFileAtomically(path, text);
  });
}

void WindowSchedule::saveNow() {
  // Waiting first keeps two writes of the same file from overlapping.
  writing_.waitForFinished();
  if (!changed_ || !loaded_ || path_.empty()) return;
  changed_ = false;
  (void)writeFileAtomically(path_, schedule_.toJson());  // at shutdown: nothing to tell
}

QString WindowSchedule::timeText(WallClock::time_point at) const {
  const QDateTime when = QDateTime::fromSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count());
  return QLocale().toString(when, QLocale::ShortFormat);
}

QString WindowSchedule::describe(const std::string& key) const {
  const WallClock::time_point at = now();
  const std::optional<WallClock::time_point> last = schedule_.lastRefresh(key);
  QString text = last ? scheduleText(1, "Actualizado: %1", {timeText(*last).toStdString()})
                      : scheduleText(2, "Aún no actualizado");
  const std::optional<WallClock::time_point> next = schedule_.nextDue(key, at);
  text += " · ";
  // No next time: the channel refreshes only on request; a next time at or before now means it is
  // due already.
  if (!next)
    text += scheduleText(4, "Se actualiza solo al pedirlo");
  else if (*next <= at)
    text += scheduleText(5, "Próxima actualización: ahora");
  else
    text += scheduleText(3, "Próxima actualización: %1", {timeText(*next).toStdString()});
  return text;
}

}  // namespace zp
