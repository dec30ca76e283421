/*
 * Decides whether this start owns the folder: it takes the program lock, and when the lock is held
 * or cannot be made, it tries to reach an existing window over a local socket. The owner listens
 * on that socket and turns each line it receives into a signal. A second start sends its requests
 * as lines: "show" first, then "refresh-all" and "add <address>" when they were set.
 */
#include "mainwindow/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"

namespace zp {
namespace {

// The time askWindow waits for the connection and then again for the write; a window that does not
// answer within it counts as absent.
constexpr int kAskTimeoutMs = 2000;
// The gap between lock attempts in startWhenFree.
constexpr int kRetryMs = 250;

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}
SingleInstance::~SingleInstance() = default;

// The first 16 hex digits of the SHA-256 of the program folder, so each folder gets its own socket
// name of fixed length.
QString SingleInstance::socketName() {
  QByteArray folder = QByteArray::fromStdString(programFolder());
  return "zorvik-pelrin-" +
         QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
}

bool SingleInstance::askWindow() {
  QLocalSocket socket;
  socket.connectToServer(socketName());
  if (!socket.waitForConnected(kAskTimeoutMs)) return false;
  QByteArray request = "show\n";
  if (refreshAll_) request += "refresh-all\n";
  // A line each: an address holds no line break (the dialog refuses control characters).
  if (!address_.isEmpty()) request += "add " + address_.toUtf8().replace('\n', ' ') + "\n";
  socket.write(request);
  // True means the bytes left this side; the other window sends no reply.
  const bool asked = socket.waitForBytesWritten(kAskTimeoutMs);
  socket.disconnectFromServer();
  return asked;
}

SingleInstance::Outcome SingleInstance::start() {
  LockAttempt attempt = ProgramLock::take();
  // Recorded before any return, so holder() can report it after held.
  holder_ = attempt.holder;
  if (attempt.refusal == LockRefusal::held)
    return askWindow() ? Outcome::otherWindow : Outcome::held;
  // A read-only folder without a lock file can hold no lock: its window, if
  // there is one, still answers on the socket.
  if (!attempt.lock && askWindow()) return Outcome::otherWindow;
  // The lock is kept only on the paths that go on to listen.
  lock_ = std::move(attempt.lock);
  listen();
  return attempt.refusal == LockRefusal::readOnly ? Outcome::readOnly : Outcome::owner;
}

// Each held result tries again after 250 ms with 250 ms less left to wait, and done runs once. For
// example, waitMs 1000 tries at 0, 250, 500, 750 and 1000 ms, then hands over the last outcome.
void SingleInstance::startWhenFree(int waitMs, std::function<void(Outcome)> done) {
  const Outcome outcome = start();
  if (outcome != Outcome::held || waitMs <= 0) {
    done(outcome);
    return;
  }
  QTimer::singleShot(kRetryMs, this, [this, waitMs, done = std::move(done)]() mutable {
    startWhenFree(waitMs - kRetryMs, std::move(done));
  });
}

void SingleInstance::listen() {
  server_ = new QLocalServer(this);
  // A socket left by a window that crashed: the lock says nobody uses it.
  QLocalServer::removeServer(socketName());
  // Only the same user may connect.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(socketName());
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      // Only whole lines are obeyed; a partial line stays in the socket until the next readyRead.
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        while (peer->canReadLine()) obey(peer->readLine().trimmed());
      });
    }
  });
}

void SingleInstance::obey(const QByteArray& request) {
  // Lines arrive trimmed, and any other line is ignored; whatever follows "add " is read as UTF-8.
  if (request == "show") emit activationRequested();
  if (request == "refresh-all") emit refreshAllRequested();
  if (request.startsWith("add ")) emit channelAddressHanded(QString::fromUtf8(request.mid(4)));
}

}  // namespace zp
