#include "mainwindow/ReadingPane.h"

#include <QFileInfo>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "base/DataLocations.h"
#include "mainwindow/NewsPageScheme.h"

namespace zp {

bool isAllowedPaneUrl(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") return true;
  if (url.toString() == "about:blank" || url == NewsPageScheme::helpPageUrl()) return true;
  return NewsPageScheme::channelPageOf(url) > 0 || !NewsPageScheme::fileFor(url).isEmpty();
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

namespace {

// The pane shows our own pages and the news's pictures: a small cache in
// memory is all it needs.
constexpr int kHttpCacheBytes = 16 * 1024 * 1024;

}  // namespace

ReadingPane::ReadingPane(QWidget* parent) : QWebEngineView(parent) {
  QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
  if (!profile->urlSchemeHandler(NewsPageScheme::kScheme))
    profile->installUrlSchemeHandler(NewsPageScheme::kScheme, new NewsPageScheme(profile));
  profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  profile->setHttpCacheMaximumSize(kHttpCacheBytes);
  page_ = new ReadingPage(profile, this);
  setPage(page_);
  QWebEngineSettings* s = page_->settings();
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
  connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
    // Nothing goes back to an earlier page: the engine need not keep one.
    page_->history()->clear();
    emit NavigateComplete2(url().toString());
  });
}

ReadingPane::~ReadingPane() { NewsPageScheme::setChannelPages(nullptr, {}); }

void ReadingPane::setChannelPages(NewsPageScheme::ChannelPages pages) {
  NewsPageScheme::setChannelPages(this, std::move(pages));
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

bool platformHasGpu(const QString& platform) {
  if (platform == "offscreen" || platform == "minimal" || platform == "vnc") return false;
  return QFileInfo::exists("/dev/dri") || QFileInfo::exists("/dev/nvidiactl");
}

QByteArray webEngineFlags(const QByteArray& given, bool givenSet, const QPalette& desktop,
                          bool root, bool gpu) {
  QByteArray flags = given;
  // Flags the user gave are kept as they are; only a root start without any
  // needs the sandbox off.
  if (root && !givenSet) flags = "--no-sandbox";
  auto add = [&flags](const QByteArray& flag) {
    const QByteArray name = flag.left(flag.indexOf('=') < 0 ? flag.size() : flag.indexOf('='));
    for (const QByteArray& present : flags.split(' '))
      if (present == flag || present.startsWith(name + "=") || present == name) return;
    flags = flags.isEmpty() ? flag : flags + " " + flag;
  };
  if (desktop.color(QPalette::Window).lightness() < 128) add("--force-dark-mode");
  // One pane showing one page at a time: one renderer serves it, however
  // many sites its pages come from.
  add("--renderer-process-limit=1");
  // Without a GPU the engine's GPU side would only emulate one in software.
  if (!gpu) add("--disable-gpu");
  return flags;
}

}  // namespace zp
