// Announcing news (NewsAnnouncer): what the refreshes bring goes to the
// announcer, and a title chosen on the pop-up or the desktop's notification
// shows its news in the window.
#include <QTreeWidget>
#include <algorithm>
#include <memory>

#include "controls/newslist/ListMultiple.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/frmMain.h"
#include "project/FreshNews.h"
#include "project/clsItem.h"

namespace zp {

void frmMain::buildAnnouncer() {
  announcer_ = new NewsAnnouncer(*this, this);
  connect(refresh_, &WindowRefresh::channelRefreshed, announcer_, &NewsAnnouncer::gather);
  connect(refresh_, &WindowRefresh::announce, announcer_, &NewsAnnouncer::announce);
  connect(refresh_, &WindowRefresh::runningChanged, announcer_, [this](bool running) {
    if (running) announcer_->runStarted();
  });
  // The news shown is the one the list's menu and keys work on.
  connect(reading_, &Reading::awaitedNewsShown, this,
          [this](const std::string& newsKey) { strCurrentNews_ = newsKey; });
}

std::string frmMain::announcedChannelTitle(const std::string& channelKey) const {
  const clsItem* item = project_ ? project_->objColItems.Search(channelKey) : nullptr;
  return item ? item->shownTitle() : std::string();
}

void frmMain::showAnnouncedNews(const AnnouncedNews& news) {
  if (closing_ || !project_) return;
  bringToFront();
  QTreeWidgetItem* node = trvProjects_->nodeByKey(news.channel);
  if (!node) return;  // deleted meanwhile
  for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
  {
    const QSignalBlocker blocker(trvProjects_);  // shown right here
    trvProjects_->setCurrentItem(node);
  }
  trvProjects_->scrollToItem(node);
  reading_->showNewsWhenListed(news.channel, news.news);
  showItem(news.channel, node->text(0));
  setFocusState(1);
  lsmRSS_->setFocus();
}

void frmMain::markAnnouncedRead(const std::vector<AnnouncedNews>& news) {
  if (!project_ || closing_) return;
  std::vector<clsItem*> channels;
  for (const AnnouncedNews& n : news) {
    clsItem* item = project_->objColItems.Search(n.channel);
    if (item && item->intType == kChannel &&
        std::find(channels.begin(), channels.end(), item) == channels.end())
      channels.push_back(item);
  }
  if (channels.empty()) return;
  auto marked = std::make_shared<std::vector<AnnouncedNews>>(news);
  auto only = [marked](const clsRSSItem& item) {
    return std::any_of(marked->begin(), marked->end(),
                       [&item](const AnnouncedNews& n) { return isFreshNews(item, n.news); });
  };
  // Rows of the channel shown lead into its document; a folder's list is read again.
  auto rowsRead = [this, marked](const std::set<std::string>&) {
    const clsItem* shown = project_->objColItems.Search(reading_->shownKey());
    if (!shown || shown->intType != kChannel || !shown->documentIsCurrent()) return;
    for (const AnnouncedNews& n : *marked)
      if (n.channel == shown->strKey)
        if (const std::string key = freshNewsKey(shown->objRSS, shown->strKey, n.news);
            !key.empty())
          lsmRSS_->model().setIcon(key, picture::kReadNews);
  };
  auto done = [this, marked] {
    if (!project_ || closing_) return;
    for (const AnnouncedNews& n : *marked)
      if (reading_->shownKey() != n.channel && listsChannel(reading_->shownKey(), n.channel)) {
        reading_->reloadManyChannels();
        return;
      }
  };
  markRead(channels, only, rowsRead, done);
}

}  // namespace zp
