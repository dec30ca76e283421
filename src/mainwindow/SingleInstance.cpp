#include "mainwindow/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"

namespace zp {
namespace {

constexpr int kAskTimeoutMs = 2000;

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}
SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketName() {
  QByteArray folder = QByteArray::fromStdString(programFolder());
  return "zorvik-pelrin-" +
         QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
}

bool SingleInstance::start() {
  lock_ = ProgramLock::tryTake();
  if (!lock_) {
    // A program holds the folder: its window, if it is one, comes forward.
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (socket.waitForConnected(kAskTimeoutMs)) {
      socket.write("show\n");
      asked_ = socket.waitForBytesWritten(kAskTimeoutMs);
      socket.disconnectFromServer();
    }
    return false;
  }
  server_ = new QLocalServer(this);
  // A socket left by a window that crashed: the lock says nobody uses it.
  QLocalServer::removeServer(socketName());
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->listen(socketName());
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->readAll().contains("show")) emit activationRequested();
      });
    }
  });
  return true;
}

}  // namespace zp
