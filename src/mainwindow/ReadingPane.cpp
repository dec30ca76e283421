#include "mainwindow/ReadingPane.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace zp {

bool isAllowedPaneUrl(const QUrl& url, const QString& newsPagePath) {
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") return true;
  if (url.toString() == "about:blank") return true;
  if (scheme == "file" && !newsPagePath.isEmpty())
    return QFileInfo(url.toLocalFile()).absoluteFilePath() ==
           QFileInfo(newsPagePath).absoluteFilePath();
  return false;
}

// Refuses navigations to anything but the allowed addresses, and new windows.
class ReadingPage : public QWebEnginePage {
 public:
  explicit ReadingPage(QObject* parent) : QWebEnginePage(parent) {}
  QString newsPagePath;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (!isMainFrame) return url.scheme() == "http" || url.scheme() == "https" ||
                             url.toString() == "about:blank";
    return isAllowedPaneUrl(url, newsPagePath);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

ReadingPane::ReadingPane(QWidget* parent) : QWebEngineView(parent), page_(new ReadingPage(this)) {
  setPage(page_);
  QWebEngineSettings* s = page_->settings();
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
  connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
    emit NavigateComplete2(url().toString(QUrl::PreferLocalFile));
  });
}

void ReadingPane::setNewsPagePath(const QString& path) { page_->newsPagePath = path; }

void ReadingPane::navigate(const std::string& address) {
  QString a = QString::fromStdString(address);
  QUrl url = a.startsWith('/') ? QUrl::fromLocalFile(a) : QUrl(a.trimmed());
  if (!isAllowedPaneUrl(url, page_->newsPagePath)) return;  // a feed must not open other schemes
  load(url);
}

}  // namespace zp
