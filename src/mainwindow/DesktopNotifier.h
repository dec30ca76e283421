#pragma once
// The desktop's own notifications, through the freedesktop notification
// service (org.freedesktop.Notifications) on the session bus. Nothing waits
// for the service: its answers come back through the event loop.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace zp {

// The arguments of the service's Notify for a notification of the program:
// summary and body (the body's titles as text, never markup), one default
// action under actionLabel, shown for timeoutMs (-1: as the desktop likes),
// replacing the notification replaces (0: none).
QVariantList notifyArguments(const QString& summary, const QStringList& bodyLines,
                             const QString& actionLabel, int timeoutMs, uint replaces);

class DesktopNotifier : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kService = "org.freedesktop.Notifications";
  static constexpr const char* kPath = "/org/freedesktop/Notifications";
  static constexpr const char* kInterface = "org.freedesktop.Notifications";

  explicit DesktopNotifier(QObject* parent = nullptr);
  // The bus the service is asked on; the session bus unless a test says.
  void setBus(const QDBusConnection& bus);

  // Sends a notification that replaces the last one this notifier sent.
  void notify(const QString& summary, const QStringList& bodyLines, const QString& actionLabel,
              int timeoutMs);

 signals:
  // The user chose the last notification (its default action).
  void chosen();
  // The service did not take the notification (none runs, or it failed).
  void failed();

 private slots:
  void onActionInvoked(uint id, const QString& action);

 private:
  void listen();

  QDBusConnection bus_;
  uint lastId_ = 0;
  bool listening_ = false;
  // The service may tell of a choice before its answer to Notify, which
  // gives the notification's id, has come back: such a choice waits for it.
  int answersAwaited_ = 0;
  std::vector<uint> chosenEarly_;
};

}  // namespace zp
