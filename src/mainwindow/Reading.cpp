/*
 * Drives what the list, the header and the reading pane show for the item chosen in the tree: a
 * channel, a folder, a smart folder, a found list or a news. showItem picks the path. Large cache
 * files, folder lists and folder pages are read on the worker pool, and the results come back
 * through QFutureWatcher slots on the window's thread. Shared counters decide whether a result is
 * still wanted: displayGeneration_ changes with each item shown, pageGeneration_ with each page,
 * and manyFill_ with each filling of a folder list. channelReadsPending_ holds selectAwaitedNews
 * back until every reading has come in, and large documents and row vectors are freed on workers.
 */
#include "mainwindow/Reading.h"

#include <QFutureWatcher>
#include <QScopeGuard>
#include <QTimer>
#include <QtConcurrent>
#include <algorithm>
#include <ctime>
#include <exception>
#include <functional>
#include <sstream>
#include <utility>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/ProcessMemory.h"
#include "base/TextEncoding.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/newslist/NewsPictures.h"
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "feed/NewsPage.h"
#include "language/colLanguage.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/ShownChannelRead.h"
#include "mainwindow/WorkerPool.h"
#include "project/ChannelState.h"
#include "project/FailureText.h"
#include "project/FolderNews.h"
#include "project/FolderPage.h"
#include "project/ItemType.h"
#include "project/ShownChannel.h"
#include "project/SmartFolders.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "search/FoundMarks.h"

namespace zp {
namespace {

// A cache file up to this size is read on the window's thread, well within
// its budget, so that its list never flickers empty first; a larger one is
// read on a worker.
constexpr long long kReadHereBytes = 256 * 1024;

}  // namespace

Reading::Reading(ReadingHost& host, ProjectTree* tree, ListMultiple* list, ReadingPane* pane,
                 InfoHeader* header, NewsFilterBar* filterBar, QObject* parent)
    : QObject(parent),
      host_(host),
      tree_(tree),
      list_(list),
      pane_(pane),
      header_(header),
      filterBar_(filterBar) {
  // The pane asks for numbered channel pages through answerPage; for a shown folder, answerPage
  // writes the page on a worker instead.
  pane_->setChannelPages(
      [this](int page, NewsPageScheme::PageAnswer answer) { answerPage(page, std::move(answer)); });
}

clsProject* Reading::project() const { return host_.readProject(); }

// A Status that tests false is a failure, so only a failed last outcome reaches the status bar.
void Reading::sayLastOutcome(const std::string& key) {
  if (const Status last = host_.lastOutcome(key); !last)
    host_.showStatus(QString::fromStdString(describeFailure(last)));
}

void Reading::cannotLoad(const std::string& what) {
  host_.tell(QString::fromStdString(
      objLanguage().searchItemValue("frmMain", 11, "Error al cargar la noticia %1", {what})));
}

void Reading::showItem(const std::string& key, const QString& caption) {
  // Asking for the key already shown skips all of this and only refreshes navigation and the
  // awaited news. refreshShownItem clears shownKey_ first to force a full reshow.
  if (!key.empty() && key != shownKey_) {
    // Bumping the display generation makes every reading started for the previous item drop its
    // result when it arrives.
    ++displayGeneration_;
    const std::string previous = std::exchange(shownKey_, key);
    clsItem* item = project() ? project()->objColItems.Search(key) : nullptr;
    // Only the channel shown keeps its document (its rows lead into it).
    releaseDocument(previous, key);
    // The channel held for a folder's news is released too, unless it is the item about to be
    // shown.
    releaseDocument(std::exchange(heldKey_, {}), key);
    dropShownPages();
    if (host_.isFoundList(key)) {
      list_->Clear();
      filterBar_->listFilled(key);
      header_->setCaption(caption);
      // Moving the page generation keeps a folder page still being written for the old item from
      // being navigated to.
      ++pageGeneration_;
      pageNewsKey_.clear();
      pane_->navigate("about:blank");
      host_.listFoundNews(key);
    } else if ((item && item->intType == kFolder) || smartFolderOf(key)) {
      showManyChannels(key, caption);
    } else if (item && item->intType == kChannel && !fileExists(item->localPath())) {
      // Never fetched: the engine fetches it ahead of the others, and its
      // outcome shows it (onChannelRefreshed); the window goes on meanwhile.
      list_->Clear();
      filterBar_->listFilled(key);
      host_.fetchNow(particularsOf(*item));
      // Its page says so until then, not what an earlier try said.
      ++pageGeneration_;
      header_->setCaption(caption);
      const std::string fetching =
          objLanguage().searchItemValue("RefreshAll", 6, "Obteniendo '%1'…", {item->shownTitle()});
      // The notice replaces the pane only when its file was written; otherwise the pane keeps what
      // it showed.
      if (writeFileAtomically(newsPagePath(), noticeOnlyChannelPage(*item, fetching)))
        pane_->navigate(newsPagePath());
    } else if (item && item->intType == kChannel && !item->documentIsCurrent() &&
               FileStamp::of(item->localPath()).size > kReadHereBytes) {
      showChannelWhenRead(key, caption);
    } else if (project() &&
               project()->loadList(key, *list_, picture::kFolder, picture::kChannel,
                                   picture::kNewNews, picture::kReadNews, picture::kWebPage)) {
      filterBar_->listFilled(key);
      showPage(key, caption);
      sayLastOutcome(key);
    } else {
      host_.tell(QString::fromStdString(objLanguage().searchItem(
          "frmMain", 31, "No se pueden encontrar los datos de este elemento")));
    }
  }
  if (key.empty()) shownKey_.clear();  // the next showItem shows its item afresh
  // These run on every call, even for the key already shown, so a news awaited for this channel is
  // picked once its rows are in.
  updateNavigation();
  selectAwaitedNews();
}

// The wish is stored first and then tried at once. If the channel is not shown yet, or is still
// being read, showItem and takeShownChannel try again later.
void Reading::showNewsWhenListed(const std::string& channelKey, const FreshNews& news) {
  awaitedChannel_ = channelKey;
  awaitedNews_ = news;
  selectAwaitedNews();
}

void Reading::selectAwaitedNews() {
  // This waits while any reading is pending, so the key is looked up among the rows that reading
  // puts in.
  if (awaitedChannel_.empty() || awaitedChannel_ != shownKey_ || channelReadsPending_ > 0) return;
  clsItem* channel = project() ? project()->objColItems.Search(shownKey_) : nullptr;
  if (!channel || !channel->documentIsCurrent()) return;  // its rows are still to come
  const std::string key = freshNewsKey(channel->objRSS, shownKey_, awaitedNews_);
  // The wish is cleared before the lookup, so a news missing from the list is not sought again.
  awaitedChannel_.clear();
  if (const int index = key.empty() ? -1 : list_->model().indexOfKey(key); index >= 0) {
    selectNewsIndex(index);
    emit awaitedNewsShown(key);
  }
}

// Only a channel other than keep, with a non-empty document, is released; folders, found lists and
// the item being kept are left as they are.
void Reading::releaseDocument(const std::string& key, const std::string& keep) {
  clsItem* item = project() && !key.empty() ? project()->objColItems.Search(key) : nullptr;
  if (!item || item->strKey == keep || item->intType != kChannel ||
      item->objRSS.objColChannels.Count() == 0)
    return;
  // Ten thousand news take a while to free: a worker does it.
  (void)QtConcurrent::run(workerPool(),
                          [old = std::make_shared<clsRSS>(std::move(item->objRSS))]() mutable {
                            old.reset();
                            returnFreedMemory();
                          });
  // The item is cleared after the move, so its document is loaded afresh the next time it is
  // needed.
  item->Clear();
}

// A smart folder has no page of its own, so the pane goes blank; a plain folder gets its folder
// page.
void Reading::showManyChannels(const std::string& key, const QString& caption) {
  list_->Clear();  // rows of another item must not lead on
  filterBar_->listFilled(key);
  header_->setCaption(caption);
  if (smartFolderOf(key)) {
    ++pageGeneration_;
    pageNewsKey_.clear();
    pane_->navigate("about:blank");
  } else {
    showPage(key, caption);
  }
  // An empty selected key means a freshly shown folder list selects nothing.
  readManyChannels(std::string());
}

// The job copies everything it needs, so the worker never touches the project.
void Reading::readManyChannels(const std::string& selectedKey) {
  if (!project()) return;
  FolderNewsJob read;
  read.channels = channelsOfList(*project(), shownKey_);
  read.only = smartFolderOf(shownKey_);
  read.todayStart = startOfLocalDay(std::time(nullptr));
  read.newPicture = picture::kNewNews;
  read.readPicture = picture::kReadNews;
  read.untitled = untitledNewsCaption();
  // The count stays up until fillManyRows finishes or drops the rows, so selectAwaitedNews waits
  // for the whole list.
  ++channelReadsPending_;
  auto* job = new QFutureWatcher<std::vector<NewsListRow>>(this);
  connect(job, &QFutureWatcher<std::vector<NewsListRow>>::finished, this,
          [this, job, key = shownKey_, display = displayGeneration_, selectedKey] {
            job->deleteLater();
            // manyFill_ is bumped when the rows arrive, not when the reading starts. The slices
            // still pending from an earlier fill then see a different number and stop.
            auto rows = std::make_shared<std::vector<NewsListRow>>(job->future().takeResult());
            // The latest reading of the list is the one that fills it.
            fillManyRows(std::move(rows), 0, key, display, ++manyFill_, selectedKey);
          });
  // Every cache file below is read: seconds for a large folder.
  job->setFuture(
      QtConcurrent::run(workerPool(), [read = std::move(read)] { return readFolderNews(read); }));
}

void Reading::fillManyRows(std::shared_ptr<std::vector<NewsListRow>> rows, std::size_t from,
                           const std::string& key, int display, int fill,
                           const std::string& selectedKey) {
  // Any stale sign drops the rows: the project is closed, another item is shown, or a newer fill
  // has started. The rows are then freed on a worker.
  if (!host_.readProject() || display != displayGeneration_ || fill != manyFill_ ||
      key != shownKey_) {
    // The pending count drops once per reading, whether its rows were used or not.
    --channelReadsPending_;
    (void)QtConcurrent::run(workerPool(),
                            [gone = std::move(rows)] {});  // another item or list is shown
    return;
  }
  // A slice per turn of the event loop: a hundred thousand rows taken at
  // once would hold the window past its budget.
  constexpr std::size_t kRowsPerTurn = 10000;
  // Only the first slice clears the list, so the rows of earlier slices stay.
  if (from == 0) list_->Clear();
  const std::size_t end = std::min(rows->size(), from + kRowsPerTurn);
  // Room for every row at the first slice: growing by a slice at a time
  // would move all rows taken so far at every slice.
  list_->beginFill(rows->size() - from);
  // Rows are moved out of the shared vector; its emptied elements go with the vector when it is
  // freed.
  for (std::size_t i = from; i < end; ++i) list_->addRow(std::move((*rows)[i]));
  list_->endFill();
  // With 25,000 rows, the slices 0–9,999 and 10,000–19,999 each reschedule themselves through a
  // zero timer, and the slice 20,000–24,999 ends the fill.
  if (end < rows->size()) {
    // The timer's context is this, so a slice still pending when Reading is destroyed never runs.
    QTimer::singleShot(
        0, this, [this, rows = std::move(rows), end, key, display, fill, selectedKey]() mutable {
          fillManyRows(std::move(rows), end, key, display, fill, selectedKey);
        });
    return;
  }
  --channelReadsPending_;
  // What the rows left behind, and what reading them freed, goes back.
  (void)QtConcurrent::run(workerPool(), [gone = std::move(rows)]() mutable {
    gone.reset();
    returnFreedMemory();
  });
  // The filter bar is told only after the last slice, when the list is whole.
  filterBar_->listFilled(key);
  // The row selected before a reload is found again by key, since its index may have moved; -1
  // clears the selection.
  const int again = selectedKey.empty() ? -1 : list_->model().indexOfKey(selectedKey);
  list_->setSelectedIndex(again);
  if (again >= 0) list_->model().ensureVisible(again);
  updateNavigation();
}

// This acts only while a folder or smart folder is shown. The selected row's key is kept so that
// row is selected again once the list is reread.
void Reading::reloadManyChannels() {
  clsItem* item = project() ? project()->objColItems.Search(shownKey_) : nullptr;
  if (!(item && item->intType == kFolder) && !smartFolderOf(shownKey_)) return;
  std::string selectedKey;
  if (auto row = list_->Item(list_->SelectedIndex()); row && list_->SelectedIndex() >= 0)
    selectedKey = row->Key();
  readManyChannels(selectedKey);
}

// then runs only once the channel of the news is in memory: at once, after a load on this thread
// for a small file, or from a worker's result. Nothing runs when the key finds no channel or the
// load fails.
void Reading::whenNewsReadable(const std::string& newsKey, std::function<void()> then) {
  clsItem* channel = project() ? project()->objColItems.Search(newsKey) : nullptr;
  if (!channel || channel->intType != kChannel) return;
  if (channel->documentIsCurrent()) {
    then();
    return;
  }
  // A news of a folder's list: its channel's document is held while its news
  // are read, one channel at a time.
  if (channel->strKey != heldKey_)
    releaseDocument(std::exchange(heldKey_, channel->strKey), shownKey_);
  // A file of up to 256 KiB is loaded on this thread, and a failed load is reported in the status
  // bar.
  if (FileStamp::of(channel->localPath()).size <= kReadHereBytes) {
    if (const Status read = channel->Load(false); !read) {
      host_.showStatus(QString::fromStdString(describeFailure(read)));
      return;
    }
    then();
    return;
  }
  ++channelReadsPending_;
  auto* job = new QFutureWatcher<std::shared_ptr<ShownChannel>>(this);
  connect(job, &QFutureWatcher<std::shared_ptr<ShownChannel>>::finished, this,
          [this, job, key = channel->strKey, page = pageGeneration_, then = std::move(then)] {
            job->deleteLater();
            --channelReadsPending_;
            std::shared_ptr<ShownChannel> read = job->future().takeResult();
            // Whichever way the slot returns, the channel that was read is freed off the window's
            // thread.
            auto release = qScopeGuard([&read] { releaseOffTheWindowThread(std::move(read)); });
            // Unless another news or item was asked for meanwhile.
            clsItem* item = project() ? project()->objColItems.Search(key) : nullptr;
            if (!item || page != pageGeneration_ || key != heldKey_) return;
            // then also runs when the document became current by another route while this read was
            // running.
            if (item->takeDocument(read->item) || item->documentIsCurrent()) then();
          });
  job->setFuture(QtConcurrent::run(workerPool(), [read = readJob(*channel)] {
    return std::shared_ptr<ShownChannel>(zp::readShownChannel(read));
  }));
}

// Rows and document are read in parallel. Arrival joins the two, and finish does the rest once
// both are in, whichever came last.
void Reading::showChannelWhenRead(const std::string& key, const QString& caption) {
  clsItem* item = project() ? project()->objColItems.Search(key) : nullptr;
  if (!item || item->intType != kChannel) return;
  // What showed before goes: rows of another item must not lead on.
  list_->Clear();
  header_->setCaption(caption);
  // One pending count covers both readings; it is dropped once, in finish.
  ++channelReadsPending_;
  // The rows from the row cache and the document from the cache file, each
  // on a worker: the list shows as soon as its rows are read, the page once
  // the document is.
  struct Arrival {
    bool rowsRead = false, listed = false;
    std::shared_ptr<ShownChannel> read;
  };
  auto arrival = std::make_shared<Arrival>();
  // The same staleness test as fillManyRows: the project is open, the display generation is
  // unchanged and the key is still the one shown.
  auto current = [this, key, display = displayGeneration_] {
    return host_.readProject() && display == displayGeneration_ && key == shownKey_;
  };
  auto finish = [this, arrival, current, key, caption] {
    // Both slots call finish, and only the second call passes this test.
    if (!arrival->rowsRead || !arrival->read) return;
    --channelReadsPending_;
    if (current())
      takeShownChannel(key, caption, std::move(arrival->read), arrival->listed);
    else
      releaseOffTheWindowThread(std::move(arrival->read));  // another item is shown now
  };
  ShownChannelJob read = readJob(*item);
  read.rowsFromRowCache = true;
  auto* rows = new QFutureWatcher<std::optional<std::vector<NewsListRow>>>(this);
  connect(rows, &QFutureWatcher<std::optional<std::vector<NewsListRow>>>::finished, this,
          [this, rows, arrival, current, finish, key] {
            rows->deleteLater();
            std::optional<std::vector<NewsListRow>> listed = rows->future().takeResult();
            arrival->rowsRead = true;
            // The rows fill the list only when they arrive before the document; otherwise
            // takeShownChannel fills it from the document.
            if (listed && current() && !arrival->read) {
              fillNewsList(*list_, std::move(*listed));
              filterBar_->listFilled(key);
              arrival->listed = true;
              updateNavigation();
            }
            (void)QtConcurrent::run(workerPool(), [gone = std::move(listed)] {});
            finish();
          });
  rows->setFuture(QtConcurrent::run(workerPool(), [read] { return readShownRows(read); }));
  auto* job = new QFutureWatcher<std::shared_ptr<ShownChannel>>(this);
  connect(job, &QFutureWatcher<std::shared_ptr<ShownChannel>>::finished, this,
          [job, arrival, finish] {
            job->deleteLater();
            arrival->read = job->future().takeResult();
            finish();
          });
  job->setFuture(QtConcurrent::run(
      workerPool(), [read] { return std::shared_ptr<ShownChannel>(zp::readShownChannel(read)); }));
}

// Every channel read uses the same new and read pictures that loadList is given, so rows read on a
// worker look like rows loaded here.
ShownChannelJob Reading::readJob(const clsItem& channel) const {
  ShownChannelJob job = shownChannelJob(channel);
  job.newPicture = picture::kNewNews;
  job.readPicture = picture::kReadNews;
  return job;
}

// listed tells whether the rows read from the row cache have already filled the list.
void Reading::takeShownChannel(const std::string& key, const QString& caption,
                               std::shared_ptr<ShownChannel> read, bool listed) {
  auto release = qScopeGuard([&read] { releaseOffTheWindowThread(std::move(read)); });
  clsItem* item = project()->objColItems.Search(key);
  if (!item) return;
  // Unless the file changed meanwhile, or its rows could not be read: then
  // they are read here.
  const bool taken = item->takeDocument(read->item);
  // There are three cases. If the document was taken with rows, the list is filled from them. If
  // it was taken without rows but the list was already filled, that list stays. If it was not
  // taken, or nothing was listed, loadList reads the list here.
  if (taken && !read->rows.empty())
    fillNewsList(*list_, std::move(read->rows));
  else if (!taken || !listed)
    project()->loadList(key, *list_, picture::kFolder, picture::kChannel, picture::kNewNews,
                        picture::kReadNews, picture::kWebPage);
  filterBar_->listFilled(key);
  showPage(key, caption);
  sayLastOutcome(key);
  updateNavigation();
  selectAwaitedNews();
}

// The page follows what key names: the folder page, the channel page, a stored HTML page for other
// items, or, for a news key, its article or its news page once the channel is readable.
void Reading::showPage(const std::string& key, const QString& caption) {
  ++pageGeneration_;  // a folder's page still being written is not shown
  pageNewsKey_.clear();
  try {
    // A news key is never looked up as an item.
    clsItem* item = project() && !isNewsKey(key) ? project()->objColItems.Search(key) : nullptr;
    if (item && item->intType == kFolder) {
      showFolderPage(*item, caption);
      header_->setCaption(caption);
    } else if (item && item->intType == kChannel) {
      showChannelPage(*item, caption);
      header_->setCaption(caption);
    } else if (!isNewsKey(key)) {
      // When the page cannot be loaded, the error names the caption.
      if (!project() || !project()->loadHTML(key, *pane_)) cannotLoad(caption.toStdString());
      header_->setCaption(caption);
    } else if (openArticleOnSelect_) {
      whenNewsReadable(key, [this, key] { openArticle(key); });
    } else {
      whenNewsReadable(key, [this, key, caption] { showNewsPage(key, caption); });
    }
    host_.showStatus("");
    updateNavigation();
  } catch (const std::exception&) {
    cannotLoad(key);
  }
}

// The page is written on a worker and navigated to only while the project is open and no newer
// page has been asked for.
void Reading::showFolderPage(const clsItem& folder, const QString& caption) {
  // Side files and, where they are not current, cache files are read there.
  writeFolderPageOffThread(folderPageJob(folder),
                           [this, generation = pageGeneration_, caption](std::string html) {
                             if (!host_.readProject() || generation != pageGeneration_) return;
                             const std::string path = newsPagePath();
                             // A failed write leaves the pane as it was and reports the caption.
                             if (writeFileAtomically(path, html))
                               pane_->navigate(path);
                             else
                               cannotLoad(caption.toStdString());
                           });
}

// For a shown folder the numbered page is written off the window's thread from the folder's job;
// anything else is answered at once from channelPage.
void Reading::answerPage(int page, NewsPageScheme::PageAnswer answer) {
  const clsItem* shown = project() ? project()->objColItems.Search(shownKey_) : nullptr;
  if (!shown || shown->intType != kFolder) {
    answer(channelPage(page));
    return;
  }
  FolderPageJob job = folderPageJob(*shown);
  job.page = page;
  writeFolderPageOffThread(std::move(job), std::move(answer));
}

// pagesPending_ counts folder pages in flight. then always runs on the window's thread, and each
// caller decides whether the page is still wanted.
void Reading::writeFolderPageOffThread(FolderPageJob job, std::function<void(std::string)> then) {
  ++pagesPending_;
  auto* watcher = new QFutureWatcher<std::string>(this);
  connect(watcher, &QFutureWatcher<std::string>::finished, this,
          [this, watcher, then = std::move(then)] {
            watcher->deleteLater();
            --pagesPending_;
            then(watcher->result());
          });
  watcher->setFuture(
      QtConcurrent::run(workerPool(), [job = std::move(job)] { return writeFolderPage(job); }));
}

// The host gets the selected index and the row count, which it uses to enable the navigation
// commands.
void Reading::updateNavigation() {
  int s = list_->SelectedIndex();
  int last = list_->Count();
  host_.navigationChanged(s, last);
}

// index is clamped into the range 0 to Count() before the row is selected, and a row that Item
// does not return leaves the page as it was.
void Reading::selectNewsIndex(int index) {
  int last = list_->Count();
  if (index < 0)
    index = 0;
  else if (index > last)
    index = last;
  if (last < 0) return;
  list_->setSelectedIndex(index);
  list_->model().ensureVisible(index);
  auto row = list_->Item(index);
  if (!row) return;
  showPage(row->Key(), QString::fromStdString(row->Caption()));
}

// The page is built in memory, the found words are marked, and the result is written to the one
// news page file. pageNewsKey_ records which news the pane shows, so toggleStar can rebuild that
// page.
void Reading::showNewsPage(const std::string& newsKey, const QString& caption) {
  const clsRSSChannel* channel = nullptr;
  const clsRSSItem* news = project() ? project()->newsByKey(newsKey, &channel) : nullptr;
  if (!news || !channel) return;
  std::ostringstream page;
  writeNewsItemPage(page, *channel, *news, newsPageLabelsFromCatalogue());
  std::string html = std::move(page).str();
  // The words a search found, shown found.
  if (const SearchQuery found = host_.foundQuery(); found.hasWanted())
    html = markFoundWords(html, found);
  if (!writeFileAtomically(newsPagePath(), html)) {
    cannotLoad(caption.toStdString());
    return;
  }
  pane_->navigate(newsPagePath());
  pageNewsKey_ = newsKey;
  // The news is marked read only after its page is shown.
  markNewsReadByKey(newsKey);
}

// When the news is not readable yet, the star is toggled once its channel is read. The retry
// checks for the news again, so it does not loop.
void Reading::toggleStar(const std::string& newsKey) {
  if (!project() || !project()->newsByKey(newsKey)) {
    whenNewsReadable(newsKey, [this, newsKey] {
      if (project() && project()->newsByKey(newsKey)) toggleStar(newsKey);
    });
    return;
  }
  const clsRSSItem* news = project() ? project()->newsByKey(newsKey) : nullptr;
  if (!news) return;
  // An empty result means nothing was written; a failed write is shown in the status bar.
  const std::optional<Status> written = project()->setNewsStarred(newsKey, !news->starred);
  if (written && !*written) host_.showStatus(QString::fromStdString(describeFailure(*written)));
  // As stored: the write takes the stored star back when it fails.
  if (const clsRSSItem* now = project()->newsByKey(newsKey))
    list_->model().setStarred(newsKey, now->starred);
  // The news page shows the star, so it is rebuilt when it is the page being shown.
  if (newsKey == pageNewsKey_) showNewsPage(newsKey, header_->Caption());
  host_.newsStarred();
}

// The link is trimmed before navigating, and an empty link does nothing.
void Reading::openArticle(const std::string& newsKey) {
  const std::string url = project() ? project()->getURL(newsKey) : std::string();
  if (url.empty()) return;
  const std::string link(trimBlanks(url));
  pane_->navigate(link);
  markNewsReadByKey(newsKey);  // also a news whose link other news share
  // Marking by link as well reaches every row that shares this URL.
  markNewsRead(QString::fromStdString(link));
}

// Nothing is marked while loading_ is set.
void Reading::markNewsReadByKey(const std::string& newsKey) {
  if (loading_ || !project()) return;
  const std::optional<Status> written = project()->markNewsRead(newsKey);
  if (!written) return;  // not there, or read already
  // The row's picture changes only after a successful write; the host is told either way.
  if (*written) list_->model().setIcon(newsKey, picture::kReadNews);
  host_.newsMarkedRead();
  if (!*written) host_.showStatus(QString::fromStdString(describeFailure(*written)));
}

void Reading::markNewsRead(const QString& url) {
  // The pages of our own (a news's, a folder's, help) and blank pages are no
  // news's link: every row of a long list need not be looked at for them.
  const QString scheme = QUrl(url).scheme();
  if (url.endsWith("tempRSS.html") || scheme == QLatin1String(NewsPageScheme::kScheme) ||
      scheme == QLatin1String("about") || loading_ || !project())
    return;
  // The project is marked first; then every row whose tag compares equal to the URL, after both go
  // through comparable, gets the read picture.
  Status written = project()->markReadRSS(url.toStdString());
  const std::string wanted = comparable(url.toStdString());
  ListMultipleModel& rows = list_->model();  // every row, also those a search hides
  // Rows are walked by id up to rowIdCount, so rows the filter hides are reached as well.
  for (std::size_t id = 0; !rows.isEmpty() && id < rows.rowIdCount(); ++id) {
    ItemList row(rows, id);
    if (comparable(row.Tag()) == wanted) row.setIconMain(picture::kReadNews);
  }
  host_.newsMarkedRead();
  if (!written) host_.showStatus(QString::fromStdString(describeFailure(written)));
}

// attempt counts reads that found the file replaced again. Attempts 0 to 2 read on a worker, and
// attempt 3 refills the list on this thread through loadList.
void Reading::reloadShownChannel(bool withPage, int attempt) {
  clsItem* item = project() ? project()->objColItems.Search(shownKey_) : nullptr;
  if (!item || item->intType != kChannel) return;
  // Its cache file was replaced: read on a worker, taken here when read. A
  // file replaced again meanwhile is read again, a few times at most, then
  // here as clicking does.
  if (attempt >= 3) {
    refillShownChannel();
    if (withPage) showPage(shownKey_, header_->Caption());
    return;
  }
  // These are captured so the result can tell whether the item or the page changed while the
  // worker read.
  const int display = displayGeneration_, page = pageGeneration_;
  const std::string key = shownKey_;
  ++channelReadsPending_;
  auto* job = new QFutureWatcher<std::shared_ptr<ShownChannel>>(this);
  connect(job, &QFutureWatcher<std::shared_ptr<ShownChannel>>::finished, this,
          [this, job, display, page, key, withPage, attempt] {
            job->deleteLater();
            --channelReadsPending_;
            std::shared_ptr<ShownChannel> shown = job->future().takeResult();
            auto release = qScopeGuard([&shown] { releaseOffTheWindowThread(std::move(shown)); });
            if (!host_.readProject() || display != displayGeneration_ || key != shownKey_)
              return;  // another item is shown now
            clsItem* item = project()->objColItems.Search(key);
            if (!item || item->intType != kChannel) return;
            const bool taken = item->takeDocument(shown->item);
            // The document was neither taken nor current, so the file changed again during the
            // read, and another read starts with attempt plus one.
            if (!taken && !item->documentIsCurrent()) {
              reloadShownChannel(withPage, attempt + 1);
              return;
            }
            // The rows from the read are used only when its document was taken; otherwise loadList
            // reads them again.
            refillShownChannel(taken ? &shown->rows : nullptr);
            // Only while the pane still shows this channel's page.
            if (!withPage || page != pageGeneration_) return;
            showPage(key, header_->Caption());
          });
  job->setFuture(QtConcurrent::run(workerPool(), [read = readJob(*item)] {
    return std::shared_ptr<ShownChannel>(readShownChannel(read));
  }));
}

// The selected row is kept by key across the refill; a row missing from the new list leaves
// nothing selected.
void Reading::refillShownChannel(std::vector<NewsListRow>* rows) {
  int selected = list_->SelectedIndex();
  std::string selectedKey;
  if (auto row = list_->Item(selected); row && selected >= 0) selectedKey = row->Key();
  if (rows)
    fillNewsList(*list_, std::move(*rows));
  else
    project()->loadList(shownKey_, *list_, picture::kFolder, picture::kChannel, picture::kNewNews,
                        picture::kReadNews, picture::kWebPage);
  filterBar_->listFilled(shownKey_);
  int again = selectedKey.empty() ? -1 : list_->model().indexOfKey(selectedKey);
  list_->setSelectedIndex(again);
  updateNavigation();
}

// The node's shown text comes first, and the item's stored title is the fallback.
QString Reading::shownCaption(const std::string& key) const {
  if (QTreeWidgetItem* node = tree_->nodeByKey(key)) return node->text(0);
  clsItem* item = project() ? project()->objColItems.Search(key) : nullptr;
  return item ? QString::fromStdString(item->strTitle) : QString();
}

// Clearing shownKey_ makes showItem show the same key afresh instead of returning early.
void Reading::refreshShownItem() {
  if (shownKey_.empty()) return;
  const std::string key = shownKey_;
  std::string selectedKey;
  if (auto row = list_->Item(list_->SelectedIndex())) selectedKey = row->Key();
  shownKey_.clear();
  showItem(key, shownCaption(key));
  // The old row is selected again only when the rows are already in by the time showItem returns.
  const int again = selectedKey.empty() ? -1 : list_->model().indexOfKey(selectedKey);
  if (again >= 0) {
    list_->setSelectedIndex(again);
    list_->model().ensureVisible(again);
  }
  updateNavigation();
}

// With pageAmongThem the pane keeps its page. Otherwise the pane goes blank, and a page still
// being written is dropped.
void Reading::showFoundList(const QString& caption, bool pageAmongThem) {
  header_->setCaption(caption);
  if (pageAmongThem) return;
  ++pageGeneration_;
  pageNewsKey_.clear();
  pane_->navigate("about:blank");
}

// Returns to the empty state: no list, no pages, no shown key, and the catalogue's prompt as the
// caption.
void Reading::clearShownItem() {
  list_->Clear();
  dropShownPages();
  shownKey_.clear();
  filterBar_->listFilled("");
  header_->setCaption(QString::fromStdString(
      objLanguage().searchItem("frmMain", 27, "Seleccione el canal en la lista de la izquierda")));
  pane_->navigate("about:blank");
  updateNavigation();
}

}  // namespace zp
