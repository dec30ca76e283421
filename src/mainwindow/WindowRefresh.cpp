/*
 * Joins a RefreshEngine, whose threads call refreshed and mergeDropped, to this object's thread,
 * where outcomes are taken one at a time. Three kinds of request share asked_: a walk of the
 * channels that came due, a run the user starts over many channels, counted in runLeft_, runTotal_
 * and runDone_, and an urgent fetch of one channel. take retires each outcome, gathers the walk's
 * channels with news into one announcement, says progress, emits channelRefreshed and ends the run
 * when its last channel comes in. A non-empty refusal_ turns new requests away, and holdOutcomes
 * keeps outcomes back while any hold lasts.
 */
#include "mainwindow/WindowRefresh.h"

#include <QMetaObject>
#include <algorithm>

#include "language/colLanguage.h"
#include "project/FailureText.h"

namespace zp {
namespace {

// values fill the text's placeholders in order, as "%1" in the built-in texts.
QString catalogueText(const char* section, int id, const char* builtIn,
                      std::vector<std::string> values = {}) {
  return QString::fromStdString(objLanguage().searchItemValue(section, id, builtIn, values));
}

QString newsFrom(const std::string& title) {
  return catalogueText("frmMain", 21, "Se han obtenido nuevas noticias de '%1'", {title});
}

}  // namespace

// The engine calls back into this object, through refreshed and mergeDropped.
WindowRefresh::WindowRefresh(QObject* parent)
    : QObject(parent), engine_(std::make_unique<RefreshEngine>(*this)) {}

// The engine's threads end before anything they could call goes.
WindowRefresh::~WindowRefresh() { engine_.reset(); }

void WindowRefresh::setLimits(const TransferLimits& limits) { engine_->setLimits(limits); }

// Called on an engine thread; the queued call brings the outcome to this object's thread, where
// take runs for each outcome in turn.
void WindowRefresh::refreshed(RefreshOutcome outcome) {
  QMetaObject::invokeMethod(
      this, [this, outcome = std::move(outcome)] { take(outcome); }, Qt::QueuedConnection);
}

// Only the address is captured, so nothing refers to channel once the call returns.
void WindowRefresh::mergeDropped(const ChannelParticulars& channel) {
  QMetaObject::invokeMethod(
      this, [this, address = channel.url] { emit filesWrittenAfterDrop(address); },
      Qt::QueuedConnection);
}

// try_emplace keeps the first title recorded for the key; enqueue is still called on every ask,
// and urgent marks the one the user waits for.
void WindowRefresh::ask(const ChannelParticulars& channel, Why why) {
  if (!refusal_.isEmpty()) return;
  auto [it, added] = asked_.try_emplace(channel.key, Asked{channel.title, why});
  // A channel already under way keeps its place; what it is waited for
  // changes: a run counts it, the user waits for it.
  if (!added && why != Why::walk) it->second.why = why;
  engine_->enqueue(channel, why == Why::urgent);
}

// Walk channels never join a run's counts, and a refusal drops them without a word.
void WindowRefresh::refreshDue(const std::vector<ChannelParticulars>& channels) {
  if (!refusal_.isEmpty() || channels.empty()) return;
  for (const ChannelParticulars& channel : channels) ask(channel, Why::walk);
  sayProgress();
}

// A run already going takes the new channels in: started is false, its counters are not reset and
// runTotal_ grows. With 3 in the run, 1 done, and a call adding 2 new channels and 1 still left,
// runTotal_ becomes 5.
void WindowRefresh::refreshMany(const std::vector<ChannelParticulars>& channels, bool announce) {
  if (channels.empty()) return;
  if (!refusal_.isEmpty()) {
    if (announce) emit statusChanged(refusal_);  // asked by the user
    return;
  }
  const bool started = !running();
  if (started) {
    runDone_ = runWithNews_ = 0;
    firstWithNews_.clear();
    runAnnounces_ = false;
  }
  runAnnounces_ = runAnnounces_ || announce;
  for (const ChannelParticulars& channel : channels) {
    if (!runLeft_.insert(channel.key).second) continue;
    ++runTotal_;
    ask(channel, Why::run);
  }
  // Emitted only when no run was going before this call and one is going now.
  if (started && running()) emit runningChanged(true);
  sayProgress();
}

void WindowRefresh::fetchNow(const ChannelParticulars& channel) {
  if (!refusal_.isEmpty()) {
    emit statusChanged(refusal_);
    return;
  }
  ask(channel, Why::urgent);
  sayProgress();
}

// A forgotten run channel leaves the total too, so "n of m" shrinks; when it was the last one
// left, the run ends as finished, not stopped.
void WindowRefresh::forget(const std::string& key) {
  engine_->cancel(key);
  asked_.erase(key);
  if (runLeft_.erase(key)) {
    --runTotal_;
    if (runLeft_.empty()) endRun(false);
  }
  sayProgress();
}

// Only the run's channels are cancelled; walk and urgent requests not in runLeft_ go on.
void WindowRefresh::stopRun() {
  if (!running()) return;
  for (const std::string& key : runLeft_) {
    engine_->cancel(key);
    asked_.erase(key);
  }
  runLeft_.clear();
  endRun(true);
}

// Emits nothing; outcomes still on their way are dropped by take, since asked_ is now empty.
void WindowRefresh::stopAll() {
  engine_->cancelAll();
  held_.clear();
  asked_.clear();
  runLeft_.clear();
  runTotal_ = 0;
  dueWithNews_.clear();
}

// Holds nest: outcomes come out only when every hold has ended and holds_ is back to 0.
void WindowRefresh::holdOutcomes(bool hold) {
  holds_ += hold ? 1 : -1;
  if (holds_ > 0 || held_.empty()) return;
  // After the handler that ended the hold has returned.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Taken out before replay, so a hold begun during the replay collects into a fresh held_.
        std::vector<RefreshOutcome> held = std::exchange(held_, {});
        for (const RefreshOutcome& outcome : held) take(outcome);
      },
      Qt::QueuedConnection);
}

void WindowRefresh::take(const RefreshOutcome& outcome) {
  if (holds_ > 0) {
    held_.push_back(outcome);
    return;
  }
  auto it = asked_.find(outcome.key);
  if (it == asked_.end()) return;  // forgotten or stopped meanwhile
  const Asked asked = it->second;
  asked_.erase(it);
  // inRun is true only for an outcome of a channel the current run still waited for.
  const bool inRun = runLeft_.erase(outcome.key) > 0;
  if (inRun) {
    ++runDone_;
    // The post-increment tests the old count, so firstWithNews_ names the run's first channel with
    // news only.
    if (outcome.changed && runWithNews_++ == 0) firstWithNews_ = asked.title;
  } else if (outcome.changed && asked.why == Why::walk) {
    dueWithNews_.push_back(asked.title);
  }
  // Announced once no walk request is left: with three due channels, two of them with news, the
  // third outcome brings "noticias de 2 canales".
  if (!dueWithNews_.empty() && std::none_of(asked_.begin(), asked_.end(), [](const auto& a) {
        return a.second.why == Why::walk;
      })) {
    // One pop-up for the channels that came due together.
    emit announce(dueWithNews_.size() == 1
                      ? newsFrom(dueWithNews_.front())
                      : catalogueText("RefreshAll", 5, "Se han obtenido noticias de %1 canales",
                                      {std::to_string(dueWithNews_.size())}));
    dueWithNews_.clear();
  }
  // Otherwise progress is said, except after a run's last outcome, where endRun says it.
  if (outcome.status.failure() == Failure::writeFailed) {
    // The news could not be kept: that is said rather than going back to idle.
    emit statusChanged(QString::fromStdString(describeFailure(outcome.status)));
  } else if (!inRun || !runLeft_.empty()) {
    sayProgress();
  }
  // After the progress: the window may say more of the channel it shows.
  emit channelRefreshed(outcome);
  // After channelRefreshed, so the window hears of the channel before the run's end.
  if (inRun && runLeft_.empty()) endRun(false);
}

// The announcement needs some call of the run to have asked for one and the run not to be stopped;
// one channel with news is named, more are counted.
void WindowRefresh::endRun(bool stopped) {
  const bool announces = runAnnounces_ && !stopped;
  runTotal_ = 0;
  emit runningChanged(false);
  if (stopped) {
    emit statusChanged(catalogueText("RefreshAll", 7, "Actualización detenida"));
  } else {
    // runTotal_ is 0 by now, so the progress told no longer speaks of the run.
    sayProgress();
  }
  if (announces && runWithNews_ == 1) {
    emit announce(newsFrom(firstWithNews_));
  } else if (announces && runWithNews_ > 1) {
    emit announce(catalogueText("RefreshAll", 5, "Se han obtenido noticias de %1 canales",
                                {std::to_string(runWithNews_)}));
  }
}

// The number shown is the channel in hand: with 2 of 5 done it says 3 of 5, and with all 5 done, 5
// of 5.
QString WindowRefresh::progress() const {
  if (running())
    return catalogueText(
        "RefreshAll", 4, "Actualizando %1 de %2…",
        {std::to_string(runDone_ + (runDone_ < runTotal_)), std::to_string(runTotal_)});
  // The channel the user waits for comes first, then the walk's.
  for (Why why : {Why::urgent, Why::walk}) {
    for (const auto& [key, asked] : asked_) {
      if (asked.why != why) continue;
      return why == Why::urgent
                 ? catalogueText("RefreshAll", 6, "Obteniendo '%1'…", {asked.title})
                 : catalogueText("frmMain", 20, "Obteniendo los últimos datos de '%1'",
                                 {asked.title});
    }
  }
  // Nothing asked and no run: an empty text.
  return {};
}

}  // namespace zp
