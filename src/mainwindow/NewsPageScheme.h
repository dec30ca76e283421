#pragma once
// The news page and its pictures reach the reading pane through a scheme of
// our own, "zorvik:", which serves exactly tempRSS.html, the files of the
// Images folder and the help page. The pane then needs no access to local
// files at all.
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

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
  // The local file behind an address of the scheme, or "" for any other.
  static QString fileFor(const QUrl& url);

  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace zp
