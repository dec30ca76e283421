#include "mainwindow/ReadingPane.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "base/DataLocations.h"
#include "mainwindow/NewsPageScheme.h"

namespace zp {

bool isAllowedPaneUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") return true;
  if (url.toString() == "about:blank" || url == NewsPageScheme::helpPageUrl()) return true;
  return !NewsPageScheme::fileFor(url).isEmpty();
}

// Refuses navigations to anything but the allowed addresses, and new windows.
class ReadingPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return isAllowedPaneUrl(url);
  }
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

ReadingPane::ReadingPane(QWidget* parent) : QWebEngineView(parent) {
  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  if (!profile->urlSchemeHandler(NewsPageScheme::kScheme))
    profile->installUrlSchemeHandler(NewsPageScheme::kScheme, new NewsPageScheme(profile));
  page_ = new ReadingPage(profile, this);
  setPage(page_);
  QWebEngineSettings* s = page_->settings();
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
  connect(this, &QWebEngineView::loadFinished, this,
          [this](bool) { emit NavigateComplete2(url().toString()); });
}

void ReadingPane::navigate(const std::string& address) {
  const QString a = QString::fromStdString(address).trimmed();
  // The news page file is shown through its own scheme; nothing else local.
  QUrl url = a == QString::fromStdString(newsPagePath()) ? NewsPageScheme::newsPageUrl() : QUrl(a);
  if (!isAllowedPaneUrl(url)) return;  // a feed must not make the pane open other schemes
  requested_ = url;
  load(url);
}

void ReadingPane::showHelp() {
  requested_ = NewsPageScheme::helpPageUrl();
  load(requested_);
}

QByteArray webEngineFlags(const QByteArray& given, bool givenSet, const QPalette& desktop,
                          bool root) {
  QByteArray flags = given;
  // Flags the user gave are kept as they are; only a root start without any
  // needs the sandbox off.
  if (root && !givenSet) flags = "--no-sandbox";
  const bool dark = desktop.color(QPalette::Window).lightness() < 128;
  if (dark && !flags.split(' ').contains("--force-dark-mode"))
    flags = flags.isEmpty() ? QByteArray("--force-dark-mode") : flags + " --force-dark-mode";
  return flags;
}

}  // namespace zp
