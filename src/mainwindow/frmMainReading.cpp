// Reading: marking news read in bulk and unread again, the filter bar
// (NewsFilterBar) over the list, and a view that follows edits of the project.
#include <QAction>
#include <QFutureWatcher>
#include <QLocale>
#include <QMenu>
#include <QTimeZone>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <ctime>
#include <functional>
#include <set>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/newslist/NewsDate.h"
#include "feed/NewsKey.h"
#include "language/colLanguage.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/ChannelViews.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/ReadState.h"
#include "project/SmartFolders.h"
#include "project/clsItem.h"

namespace zp {
void frmMain::buildReadingControls() {
  // The tree and the list share the project menu; updateReadingMenus shows
  // what fits the focus.
  mnuProject_->addSeparator();
  mnuMarkAllRead_ = mnuProject_->addAction("Marcar todo como &leído");
  mnuMarkUnread_ = mnuProject_->addAction("Marcar como &no leída");
  mnuOpenArticle_ = mnuProject_->addAction("Abrir el &artículo");
  mnuStar_ = mnuProject_->addAction("&Destacar o quitar la estrella");
  mnuSmartFolders_ = smartNodes_->addMenuEntries(mnuProject_);
  filterBar_ = new NewsFilterBar(lsmRSS_, mnuProject_, this);
  // Each channel's order and "only new", by its address.
  channelViews_ = std::make_unique<ChannelViews>(ChannelViews::defaultPath());
  filterBar_->rememberViews(channelViews_.get(), [this](const std::string& key) {
    const clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
    return item && item->intType == kChannel ? item->strURL : std::string();
  });
  filterBar_->field()->installEventFilter(this);
  reading_ = new Reading(*this, trvProjects_, lsmRSS_, brwRSS_, lblHeader_, filterBar_, this);
  connect(filterBar_, &NewsFilterBar::applied, reading_, &Reading::updateNavigation);
  connect(brwRSS_, &ReadingPane::NavigateComplete2, reading_, &Reading::markNewsRead);
  connect(mnuMarkAllRead_, &QAction::triggered, this, &frmMain::markAllReadHere);
  connect(mnuMarkUnread_, &QAction::triggered, this, [this] { markNewsUnread(strCurrentNews_); });
  connect(mnuOpenArticle_, &QAction::triggered, this,
          [this] { reading_->openArticle(strCurrentNews_); });
  connect(mnuStar_, &QAction::triggered, this, [this] { reading_->toggleStar(strCurrentNews_); });
  connect(mnuProject_, &QMenu::aboutToShow, this, &frmMain::updateReadingMenus);

  // Dates in the user's own form and time zone, read again at each paint.
  lsmRSS_->setSubCaptionText([](const std::string& date) {
    return newsDateText(date, QLocale(), QTimeZone::systemTimeZone());
  });
  setNewsPageDateText([](const std::string& date) {
    return newsDateText(date, QLocale(), QTimeZone::systemTimeZone()).toStdString();
  });
  setNewsPageNumberText(
      [](std::size_t n) { return QLocale().toString(static_cast<qulonglong>(n)).toStdString(); });
  connectKeyboard();
}

void frmMain::loadReadingTexts() {
  auto translate = [](QAction* action, int id) {
    action->setText(QString::fromStdString(
        objLanguage().searchItem("frmMain", id, action->text().toStdString())));
  };
  translate(mnuMarkAllRead_, 39);
  translate(mnuMarkUnread_, 40);
  translate(mnuOpenArticle_, 62);
  translate(mnuStar_, 64);
  filterBar_->loadTexts();
}

void frmMain::updateReadingMenus() {
  const bool list = intFocus_ == 1;
  mnuMarkUnread_->setVisible(list && isNewsKey(strCurrentNews_));
  mnuOpenArticle_->setVisible(list && isNewsKey(strCurrentNews_));
  mnuStar_->setVisible(list && isNewsKey(strCurrentNews_));
  mnuSmartFolders_->setVisible(intFocus_ == 0);
  filterBar_->updateMenus(list);
}

// --- Read state -------------------------------------------------------------

void frmMain::markAllReadHere() {
  if (intFocus_ == 0) {
    if (QTreeWidgetItem* node = trvProjects_->selectedNode()) {
      markAllRead(ProjectTree::keyOf(node));
      return;
    }
  }
  markAllRead(reading_->shownKey());
}

// Every row of those channels shows read, the rows the filter hides included.
// Without channels, every row of the list (one that holds only what was marked).
static void showRowsRead(ListMultipleModel& model, const std::set<std::string>* channelKeys) {
  if (model.isEmpty()) return;
  for (std::size_t id = 0; id < model.rowIdCount(); ++id) {
    ItemList row(model, id);
    if (row.IconMain() != picture::kNewNews) continue;
    const std::string key = row.Key();
    const std::vector<std::string_view> parts = splitNewsKey(key);
    if (!channelKeys || (parts.size() == 3 && channelKeys->count(std::string(parts[0]))))
      row.setIconMain(picture::kReadNews);
  }
}

void frmMain::markAllRead(const std::string& key) {
  if (!project_ || key.empty()) return;
  std::vector<clsItem*> channels;
  std::function<bool(const clsRSSItem&)> only;  // none: every news of the channels
  if (const std::optional<SmartFolder> smart = smartFolderOf(key)) {
    for (clsItem& top : project_->objColItems)
      forEachChannel(top, [&](clsItem& channel) { channels.push_back(&channel); });
    // "Starred" and "Today" mark what they list, the other news stay as they are.
    if (*smart != SmartFolder::unread)
      only = [folder = *smart, today = startOfLocalDay(std::time(nullptr))](
                 const clsRSSItem& news) { return smartFolderHolds(folder, news, today); };
  } else {
    channels = project_->channelsAt(key);
  }
  if (channels.empty()) return;
  markRead(channels, only, [this, &key, &only](const std::set<std::string>& keys) {
    if (only) {
      // That list holds only what was marked.
      if (key == reading_->shownKey()) showRowsRead(lsmRSS_->model(), nullptr);
    } else {
      showRowsRead(lsmRSS_->model(), &keys);
    }
  });
}

void frmMain::markRead(const std::vector<clsItem*>& channels,
                       const std::function<bool(const clsRSSItem&)>& only,
                       const std::function<void(const std::set<std::string>&)>& rowsRead,
                       const std::function<void()>& done) {
  std::vector<ChannelParticulars> urls;
  std::set<std::string> keys;
  for (clsItem* channel : channels) {
    channel->objRSS.markAllRead(only);
    urls.push_back(particularsOf(*channel));
    keys.insert(channel->strKey);
    if (QTreeWidgetItem* node = trvProjects_->nodeByKey(channel->strKey); node && !only)
      channelNodes_->show(node, *channel, 0, true);
  }
  rowsRead(keys);
  if (filterBar_->onlyNew()) filterBar_->apply();
  // Reading and writing every cache file may take seconds for a large folder.
  ++bulkMarks_;
  auto* job = new QFutureWatcher<ChannelsMarkedRead>(this);
  connect(job, &QFutureWatcher<ChannelsMarkedRead>::finished, this, [this, job, keys, only, done] {
    job->deleteLater();
    --bulkMarks_;
    onBulkMarkDone(keys, job->result(), only);
    if (done) done();
  });
  job->setFuture(
      QtConcurrent::run(workerPool(), [urls, only] { return markChannelsRead(urls, only); }));
}

void frmMain::onBulkMarkDone(const std::set<std::string>& keys, const ChannelsMarkedRead& marked,
                             const std::function<bool(const clsRSSItem&)>& only) {
  if (!project_) return;
  smartNodes_->recount();  // from the side files the worker wrote
  Status failure;
  std::set<std::string> stored, unstored;
  for (const std::string& key : keys) {
    clsItem* item = project_->objColItems.Search(key);
    if (!item || item->intType != kChannel) continue;
    const auto notStored = marked.notStored.find(item->strURL);
    // The window may have loaded the file before the worker wrote it, or the
    // worker could not write it: then the document is marked and stored here.
    // One that cannot be stored takes the file's read states back.
    Status written;
    if (item->objRSS.markAllRead(only) > 0 ||
        (notStored != marked.notStored.end() && item->objRSS.objColChannels.Count() > 0))
      written = item->saveReadState();
    else if (notStored != marked.notStored.end())
      written = notStored->second;  // nothing loaded here: the file is as it was
    if (written) {
      stored.insert(key);
    } else {
      unstored.insert(key);
      if (failure) failure = written;
    }
    QTreeWidgetItem* node = trvProjects_->nodeByKey(key);
    if (!node) continue;
    if (written && !only) {
      channelNodes_->show(node, *item, 0, true);  // its file has no new news now
    } else if (const int n = channelNodes_->count(*item); n >= 0) {
      channelNodes_->show(node, *item, n, true);
    }
  }
  if (unstored.count(reading_->shownKey())) {
    reading_->refillShownChannel();  // its rows as its file has them
  } else if (!only) {
    showRowsRead(lsmRSS_->model(), &stored);
    if (filterBar_->onlyNew()) filterBar_->apply();
  }
  if (!failure)
    setStatusText(QString::fromStdString(objLanguage().searchItemValue(
        "ReadState", 1, "No se han podido marcar las noticias como leídas: %1",
        {describeFailure(failure)})));
}

void frmMain::markNewsUnread(const std::string& newsKey) {
  const std::vector<std::string_view> parts = splitNewsKey(newsKey);
  if (!project_ || parts.size() != 3) return;
  const std::optional<Status> written = project_->markNewsUnread(parts[0], parts[1], parts[2]);
  if (!written) return;  // not there, or not read
  if (!*written) {
    // Still read in its file, so still read here.
    setStatusText(QString::fromStdString(objLanguage().searchItemValue(
        "ReadState", 2, "No se ha podido marcar la noticia como no leída: %1",
        {describeFailure(*written)})));
    return;
  }
  constexpr uint32_t kRed = 0x0000FF;  // as new rows are filled
  lsmRSS_->model().setIcon(newsKey, picture::kNewNews);
  lsmRSS_->setCaptionColor(newsKey, kRed);
  clsItem* item = project_->objColItems.Search(parts[0]);
  if (QTreeWidgetItem* node = trvProjects_->nodeByKey(item->strKey))
    channelNodes_->show(node, *item, item->countNewItems(), true);
}

// --- The view follows the project ---------------------------------------------

void frmMain::fetchNow(const ChannelParticulars& channel) { refresh_->fetchNow(channel); }

void frmMain::navigationChanged(int selected, int last) {
  buttons_[5]->setEnabled(selected > 0);
  buttons_[6]->setEnabled(selected > 0);
  buttons_[7]->setEnabled(selected < last);
  buttons_[8]->setEnabled(selected < last);
  if (menus_) menus_->updateEnabled();
}

void frmMain::newsMarkedRead() { channelNodes_->recountHeld(); }

void frmMain::newsStarred() { smartNodes_->recount(); }

Status frmMain::lastOutcome(const std::string& key) const { return channelNodes_->outcome(key); }

void frmMain::clearShownItem() {
  reading_->clearShownItem();
  strCurrentNews_.clear();
}

}  // namespace zp
