#pragma once
// One window per data folder: the first holds the folder's lock
// (ProgramLock) and listens on a local socket; a second start finds the lock
// taken, hands the first what it was asked (to come to the front, to refresh
// every channel, to add a channel), and ends.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace zp {

class ProgramLock;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  enum class Outcome {
    owner,        // the one window of the folder
    readOnly,     // the one window, on a folder it cannot write
    otherWindow,  // the folder's window has been asked to show
    held,         // a command of the companion holds the folder
  };
  // What a second start hands the running window, besides coming forward.
  void setRefreshAll(bool refreshAll) { refreshAll_ = refreshAll; }
  void setChannelAddress(const QString& address) { address_ = address; }
  Outcome start();
  // start, tried again while a command holds the folder, for at most waitMs
  // (a command that writes ends within seconds); done gets the last outcome.
  // Returns at once: the tries run from the event loop.
  void startWhenFree(int waitMs, std::function<void(Outcome)> done);
  // After held: the holder's process id, 0 when unknown.
  long holder() const { return holder_; }

  // The local socket's name: one per program folder.
  static QString socketName();

 signals:
  // Another start asked this window to come to the front.
  void activationRequested();
  void refreshAllRequested();
  void channelAddressHanded(const QString& address);

 private:
  void listen();
  // The lines a peer sent: "show", "refresh-all", "add <address>".
  void obey(const QByteArray& request);
  // Whether a window of the folder took the request to show.
  bool askWindow();

  std::unique_ptr<ProgramLock> lock_;
  QLocalServer* server_ = nullptr;
  long holder_ = 0;
  bool refreshAll_ = false;
  QString address_;
};

}  // namespace zp
