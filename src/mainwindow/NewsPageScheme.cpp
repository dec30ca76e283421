/*
 * Serves the reading pane's own URL scheme: requestStarted answers the help page from memory, a
 * channel's later pages through the callback registered by setChannelPages, and the news page and
 * Images pictures from disk, and fails any other address with UrlNotFound. channelPageOf and
 * fileFor decide which addresses are accepted, so together they bound what the pane can read. The
 * callback sits in one process-wide slot that each setChannelPages call replaces and that counts
 * as empty once its owner object is destroyed.
 */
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
  // Path syntax means the address has no host: everything after the colon is the path, which is
  // what channelPageOf and fileFor compare against.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
  QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl NewsPageScheme::newsPageUrl() { return QUrl(QString(kScheme) + ":tempRSS.html"); }

QUrl NewsPageScheme::helpPageUrl() { return QUrl(QString(kScheme) + ":help.html"); }

namespace {

// The single registered source of next pages; owner is held as a QPointer so the callback is
// treated as gone as soon as the owning object is destroyed.
struct ChannelPagesSource {
  QPointer<QObject> owner;
  NewsPageScheme::ChannelPages pages;
};

ChannelPagesSource& channelPagesSource() {
  static ChannelPagesSource source;
  return source;
}

}  // namespace

void NewsPageScheme::setChannelPages(QObject* owner, ChannelPages pages) {
  // A null owner also drops the callback, so later next-page requests fail at once.
  channelPagesSource() = {owner, owner ? std::move(pages) : ChannelPages()};
}

int NewsPageScheme::channelPageOf(const QUrl& url) {
  // Any fragment rules the address out; a bare tempRSS.html with no query is page 1.
  if (url.scheme() != kScheme || url.path() != "tempRSS.html" || url.hasFragment()) return 0;
  if (!url.hasQuery()) return 1;
  // Accepts pages 1 to 9999999 with no leading zero, and seven digits keep toInt from overflowing:
  // "page=12" gives 12, while "page=0", "page=012" or "x=1&page=2" give 0.
  static const QRegularExpression page("^page=([1-9][0-9]{0,6})$");
  const QRegularExpressionMatch match = page.match(url.query());
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString NewsPageScheme::fileFor(const QUrl& url) {
  // Any query is refused here, so tempRSS.html?page=N never maps to a file; requestStarted
  // resolves those through channelPageOf instead.
  if (url.scheme() != kScheme || url.hasQuery() || url.hasFragment()) return {};
  const QString path = url.path();
  if (path == "tempRSS.html") return QString::fromStdString(newsPagePath());
  // Only plain names directly in Images: no folders, no way up.
  static const QRegularExpression picture("^Images/[A-Za-z0-9_-]+\\.(gif|png|jpg)$");
  // For example Images/new_item.png maps to the shipped folder plus "/Images/new_item.png", while
  // Images/a/b.png or Images/../x.png do not match.
  if (picture.match(path).hasMatch()) return QString::fromStdString(shippedFolder()) + "/" + path;
  return {};
}

void NewsPageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  // The help page is matched by its whole URL and built in memory; the buffer is parented to the
  // job so it is freed with it.
  if (job->requestUrl() == helpPageUrl()) {
    auto* body = new QBuffer(job);
    body->setData(readingHelpPage());
    job->reply("text/html", body);
    return;
  }
  // Page 1 and non-page addresses fall through to file reading below; the callback counts from 0,
  // so ?page=3 asks it for index 2.
  if (const int page = channelPageOf(job->requestUrl()); page > 1) {
    const ChannelPagesSource& source = channelPagesSource();
    // No live owner or an empty callback fails the request at once rather than leaving it waiting.
    if (!source.owner || !source.pages) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    // The job goes when the pane stops asking: a late answer finds nothing.
    source.pages(page - 1,
                 [asked = QPointer<QWebEngineUrlRequestJob>(job)](std::optional<std::string> html) {
                   if (!asked) return;
                   // An empty optional means that page does not exist.
                   if (!html) {
                     asked->fail(QWebEngineUrlRequestJob::UrlNotFound);
                     return;
                   }
                   auto* body = new QBuffer(asked);
                   body->setData(QByteArray::fromStdString(*html));
                   asked->reply("text/html", body);
                 });
    return;
  }
  // A page-1 address may carry ?page=1, which fileFor refuses for having a query, so it is mapped
  // to the news page file here.
  const QString path = channelPageOf(job->requestUrl()) == 1
                           ? QString::fromStdString(newsPagePath())
                           : fileFor(job->requestUrl());
  QFile file(path);
  // An empty path means fileFor refused the address.
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  auto* body = new QBuffer(job);
  body->setData(file.readAll());
  const QString suffix = QFileInfo(path).suffix();
  // The MIME type follows the file's suffix: html gives text/html and anything else image/ plus
  // the suffix, with jpg then replaced by the registered name image/jpeg.
  QByteArray type = suffix == "html" ? "text/html" : "image/" + suffix.toLatin1();
  if (suffix == "jpg") type = "image/jpeg";
  job->reply(type, body);
}

}  // namespace zp
