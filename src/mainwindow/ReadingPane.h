#pragma once
// The reading pane: an embedded web view that shows the news page, news links
// and web pages, locked down so that a feed cannot reach the user's files.
#include <QByteArray>
#include <QPalette>
#include <QString>
#include <QWebEngineView>

#include "mainwindow/NewsPageScheme.h"
#include "project/Browser.h"

namespace zp {

class ReadingPage;

class ReadingPane : public QWebEngineView, public Browser {
  Q_OBJECT
 public:
  explicit ReadingPane(QWidget* parent = nullptr);
  ~ReadingPane() override;
  // Shows an address (http, https, about:blank) or the news page's file path.
  void navigate(const std::string& address) override;
  // Shows the help page on reading.
  void showHelp();
  // Where the pages after the first of a channel's page come from (the
  // page's "?page=N" links).
  void setChannelPages(NewsPageScheme::ChannelPages pages);
  // The address of the last navigation the pane accepted.
  const QUrl& requestedUrl() const { return requested_; }

 signals:
  // Once for every completed navigation, with the address shown.
  void NavigateComplete2(const QString& url);

 private:
  ReadingPage* page_;
  QUrl requested_;
};

// True when the address is one the pane shows: http and https addresses,
// about:blank, the news page with its pictures and the help page. Every other scheme, local
// files included, is refused.
bool isAllowedPaneUrl(const QUrl& url);

// Whether the window's platform (QGuiApplication::platformName) draws with a
// GPU the web engine could use.
bool platformHasGpu(const QString& platform);

// The web engine's command-line flags, from those given: the news pages follow
// the desktop's light or dark palette through the engine's colour scheme, the
// engine's sandbox, which cannot run as root, is off only then, one renderer
// process serves the pane, and without a GPU (gpu false) the engine's GPU
// side is off. A flag given already is not added again. Set before the first
// page is made.
QByteArray webEngineFlags(const QByteArray& given, bool givenSet, const QPalette& desktop,
                          bool root, bool gpu);

}  // namespace zp
