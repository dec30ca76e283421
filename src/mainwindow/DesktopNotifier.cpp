/*
 * Sends notifications to the session's notification service without waiting. Each call passes
 * lastId_ so the new one replaces the previous. The service's ActionInvoked signal becomes
 * chosen() only for the default action of the last notification. A choice that arrives while
 * Notify replies are still out is queued in chosenEarly_, then matched against the id in the last
 * reply.
 */
#include "mainwindow/DesktopNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <algorithm>

namespace zp {

// The list follows Notify's parameters: application name, id to replace, icon, summary, body,
// actions as key and label pairs, hints, timeout.
QVariantList notifyArguments(const QString& summary, const QStringList& bodyLines,
                             const QString& actionLabel, int timeoutMs, uint replaces) {
  // Services that read markup in the body would take a title's tags and
  // entities for theirs: each line goes escaped.
  QStringList lines;
  for (const QString& line : bodyLines) lines << line.toHtmlEscaped();
  const QVariantMap hints{{"category", QString("email.arrived")}};
  return {QString("Zorvik Pelrin"),
          replaces,
          QString("zorvik-pelrin"),
          summary,
          lines.join('\n'),
          QStringList{"default", actionLabel},
          hints,
          timeoutMs};
}

DesktopNotifier::DesktopNotifier(QObject* parent)
    : QObject(parent), bus_(QDBusConnection::sessionBus()) {}

void DesktopNotifier::setBus(const QDBusConnection& bus) {
  bus_ = bus;
  // A new bus needs its own subscription; the next notify makes it.
  listening_ = false;
}

void DesktopNotifier::listen() {
  if (listening_ || !bus_.isConnected()) return;
  // listening_ takes connect's result, so a failed subscription is tried again on the next notify.
  listening_ = bus_.connect(kService, kPath, kInterface, "ActionInvoked", this,
                            SLOT(onActionInvoked(uint, QString)));
}

void DesktopNotifier::notify(const QString& summary, const QStringList& bodyLines,
                             const QString& actionLabel, int timeoutMs) {
  if (!bus_.isConnected()) {
    emit failed();
    return;
  }
  listen();
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  call.setArguments(notifyArguments(summary, bodyLines, actionLabel, timeoutMs, lastId_));
  ++answersAwaited_;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    w->deleteLater();
    const QDBusPendingReply<uint> reply = *w;
    // Early choices are examined only at the last outstanding reply. Example: two calls in flight
    // and a choice queued; the first reply leaves 1 awaited and ignores the queue, the second
    // reaches 0, takes the queue and compares it with its own id.
    const bool last = --answersAwaited_ == 0;
    std::vector<uint> early;
    // The queue is emptied before the error check, so an error drops the choices that were
    // waiting.
    if (last) early.swap(chosenEarly_);
    if (reply.isError()) {
      emit failed();
      return;
    }
    lastId_ = reply.value();
    if (last && std::find(early.begin(), early.end(), lastId_) != early.end()) emit chosen();
  });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& action) {
  // Only the "default" action counts; other keys from the service are ignored.
  if (action != "default") return;
  if (answersAwaited_ > 0)
    chosenEarly_.push_back(id);
  else if (id == lastId_)
    emit chosen();
}

}  // namespace zp
