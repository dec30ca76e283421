#include "mainwindow/NewsPageScheme.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "base/DataLocations.h"
#include "mainwindow/HelpPage.h"

namespace zp {

void NewsPageScheme::registerScheme() {
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl NewsPageScheme::newsPageUrl() { return QUrl(QString(kScheme) + ":tempRSS.html"); }

QUrl NewsPageScheme::helpPageUrl() { return QUrl(QString(kScheme) + ":help.html"); }

QString NewsPageScheme::fileFor(const QUrl& url) {
  if (url.scheme() != kScheme) return {};
  const QString path = url.path();
  if (path == "tempRSS.html") return QString::fromStdString(newsPagePath());
  // Only plain names directly in Images: no folders, no way up.
  static const QRegularExpression picture("^Images/[A-Za-z0-9_-]+\\.(gif|png|jpg)$");
  if (picture.match(path).hasMatch()) return QString::fromStdString(shippedFolder()) + "/" + path;
  return {};
}

void NewsPageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestUrl() == helpPageUrl()) {
    auto* body = new QBuffer(job);
    body->setData(readingHelpPage());
    job->reply("text/html", body);
    return;
  }
  const QString path = fileFor(job->requestUrl());
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* body = new QBuffer(job);
  body->setData(file.readAll());
  const QString suffix = QFileInfo(path).suffix();
  QByteArray type = suffix == "html" ? "text/html" : "image/" + suffix.toLatin1();
  if (suffix == "jpg") type = "image/jpeg";
  job->reply(type, body);
}

}  // namespace zp
