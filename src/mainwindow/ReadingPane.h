#pragma once
// The reading pane: an embedded web view that shows the news page, news links
// and web pages, locked down so that a feed cannot reach the user's files.
#include <QString>
#include <QWebEngineView>

#include "project/Browser.h"

namespace zp {

class ReadingPage;

class ReadingPane : public QWebEngineView, public Browser {
  Q_OBJECT
 public:
  explicit ReadingPane(QWidget* parent = nullptr);
  // Shows an address (http, https, about:blank) or a local file path.
  void navigate(const std::string& address) override;
  // The one local file the pane may show: the generated news page.
  void setNewsPagePath(const QString& path);

 signals:
  // Once for every completed navigation, with the address shown.
  void NavigateComplete2(const QString& url);

 private:
  ReadingPage* page_;
};

// True when the address is one the pane shows: http and https addresses,
// about:blank, and the news page file itself. Every other scheme and every
// other local file is refused.
bool isAllowedPaneUrl(const QUrl& url, const QString& newsPagePath);

}  // namespace zp
