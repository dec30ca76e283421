#pragma once
// One window per program folder: the first holds the folder's lock
// (ProgramLock) and listens on a local socket; a second start finds the lock
// taken, asks the first to come to the front, and ends.
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace zp {

class ProgramLock;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this is the one window of the folder; false when another
  // program holds the folder, whose window has then been asked to show.
  bool start();
  // After a start that gave way: whether a window of the folder answered.
  // None did when a command of the companion holds the folder, or when the
  // folder cannot hold a lock file: the user must be told, not left without
  // a window.
  bool otherWindowAsked() const { return asked_; }

  // The local socket's name: one per program folder.
  static QString socketName();

 signals:
  // Another start asked this window to come to the front.
  void activationRequested();

 private:
  std::unique_ptr<ProgramLock> lock_;
  QLocalServer* server_ = nullptr;
  bool asked_ = false;
};

}  // namespace zp
