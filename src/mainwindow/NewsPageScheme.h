#pragma once
// The news page and its pictures reach the reading pane through a scheme of
// our own, "zorvik:", which serves exactly tempRSS.html, the next pages of a
// channel's page ("tempRSS.html?page=N", made when asked for), the files of
// the Images folder and the help page. The pane then needs no access to local
// files at all.
#include <QPointer>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>
#include <functional>
#include <optional>
#include <string>

namespace zp {

class NewsPageScheme : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  static constexpr const char* kScheme = "zorvik";
  // Must run before the QApplication is made.
  static void registerScheme();
  // The address under which the pane shows the news page.
  static QUrl newsPageUrl();
  // The address of the help page, made from the README's section on reading.
  static QUrl helpPageUrl();
  // The local file behind an address of the scheme, or "" for any other
  // (a channel's next page included).
  static QString fileFor(const QUrl& url);
  // The page (from 1) of a channel's page an address of the scheme asks
  // for: 1 for the news page's file itself, N for its "?page=N"; 0 for an
  // address that is neither.
  static int channelPageOf(const QUrl& url);
  // Page N (from 0) of the channel's or folder's page shown, or none, given
  // to answer on the window's thread, at once or later.
  using PageAnswer = std::function<void(std::optional<std::string>)>;
  using ChannelPages = std::function<void(int page, PageAnswer answer)>;
  // Where the next pages come from while owner lives; the latest pane's.
  static void setChannelPages(QObject* owner, ChannelPages pages);

  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace zp
