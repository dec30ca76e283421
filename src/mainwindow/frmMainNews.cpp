// The news list and the reading pane: showing items and news, moving through
// the list, marking news read, deleting news.
#include <QAction>
#include <QFutureWatcher>
#include <QMenu>
#include <QScopeGuard>
#include <QtConcurrent>
#include <exception>
#include <utility>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/ProcessMemory.h"
#include "base/TextEncoding.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "language/colLanguage.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/ShownChannelRead.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/FolderPage.h"
#include "project/ItemType.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"

namespace zp {

namespace {

// A cache file up to this size is read on the window's thread, well within
// its budget, so that its list never flickers empty first; a larger one is
// read on a worker.
constexpr long long kReadHereBytes = 256 * 1024;

}  // namespace

void frmMain::showItem(const std::string& key, const QString& caption) {
  if (!key.empty() && key != strLastItem_) {
    ++displayGeneration_;
    const std::string previous = std::exchange(strLastItem_, key);
    clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
    // Only the channel shown keeps its document (its rows lead into it).
    if (clsItem* before = project_ ? project_->objColItems.Search(previous) : nullptr;
        before && before != item && before->intType == kChannel &&
        before->objRSS.objColChannels.Count() > 0) {
      // Ten thousand news take a while to free: a worker does it.
      (void)QtConcurrent::run(
          [old = std::make_shared<clsRSS>(std::move(before->objRSS))]() mutable {
            old.reset();
            returnFreedMemory();
          });
      before->Clear();
    }
    if (item && item->intType == kChannel && !fileExists(item->localPath())) {
      // Never fetched: the engine fetches it ahead of the others, and its
      // outcome shows it (onChannelRefreshed); the window goes on meanwhile.
      lsmRSS_->Clear();
      filterBar_->listFilled(key);
      refresh_->fetchNow(particularsOf(*item));
      // Its page says so until then, not what an earlier try said.
      ++pageGeneration_;
      lblHeader_->setCaption(caption);
      const std::string fetching =
          objLanguage().searchItemValue("RefreshAll", 6, "Obteniendo '%1'…",
                                        {item->strTitle.empty() ? item->strURL : item->strTitle});
      if (writeFileAtomically(newsPagePath(), noticeOnlyChannelPage(*item, fetching)))
        brwRSS_->navigate(newsPagePath());
    } else if (item && item->intType == kChannel && !item->documentIsCurrent() &&
               FileStamp::of(item->localPath()).size > kReadHereBytes) {
      showChannelWhenRead(key, caption);
    } else if (project_ &&
               project_->loadList(key, *lsmRSS_, picture::kFolder, picture::kChannel,
                                  picture::kNewNews, picture::kReadNews, picture::kWebPage)) {
      filterBar_->listFilled(key);
      showPage(key, caption);
      if (const Status last = lastOutcome(key); !last)
        setStatusText(QString::fromStdString(describeFailure(last)));
    } else {
      message(text(31, "No se pueden encontrar los datos de este elemento"));
    }
  }
  if (key.empty()) strLastItem_.clear();  // the next showItem shows its item afresh
  updateNavigation();
}

void frmMain::showChannelWhenRead(const std::string& key, const QString& caption) {
  clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
  if (!item || item->intType != kChannel) return;
  // What showed before goes: rows of another item must not lead on.
  lsmRSS_->Clear();
  lblHeader_->setCaption(caption);
  ++channelReadsPending_;
  auto* job = new QFutureWatcher<std::shared_ptr<ShownChannel>>(this);
  connect(job, &QFutureWatcher<std::shared_ptr<ShownChannel>>::finished, this,
          [this, job, key, caption, display = displayGeneration_] {
            job->deleteLater();
            --channelReadsPending_;
            std::shared_ptr<ShownChannel> read = job->future().takeResult();
            if (closing_ || !project_ || display != displayGeneration_ || key != strLastItem_) {
              releaseOffTheWindowThread(std::move(read));  // another item is shown now
              return;
            }
            takeShownChannel(key, caption, std::move(read));
          });
  job->setFuture(QtConcurrent::run([read = readJob(*item, true)] {
    return std::shared_ptr<ShownChannel>(zp::readShownChannel(read));
  }));
}

ShownChannelJob frmMain::readJob(const clsItem& channel, bool withPage) const {
  ShownChannelJob job = shownChannelJob(channel, withPage);
  job.newPicture = picture::kNewNews;
  job.readPicture = picture::kReadNews;
  return job;
}

void frmMain::takeShownChannel(const std::string& key, const QString& caption,
                               std::shared_ptr<ShownChannel> read) {
  std::string stagedPage;  // the page written there, unless shown
  auto release = qScopeGuard([&read, &stagedPage] {
    read->stagedPage = std::move(stagedPage);
    releaseOffTheWindowThread(std::move(read));
  });
  clsItem* item = project_->objColItems.Search(key);
  if (!item) return;
  // Unless the file changed meanwhile: then it is read here.
  if (item->takeDocument(read->item)) {
    stagedPage = std::exchange(read->stagedPage, {});
    fillNewsList(*lsmRSS_, std::move(read->rows));
  } else {
    project_->loadList(key, *lsmRSS_, picture::kFolder, picture::kChannel, picture::kNewNews,
                       picture::kReadNews, picture::kWebPage);
  }
  filterBar_->listFilled(key);
  showPage(key, caption, &stagedPage);
  if (const Status last = lastOutcome(key); !last)
    setStatusText(QString::fromStdString(describeFailure(last)));
  updateNavigation();
}

void frmMain::showPage(const std::string& key, const QString& caption, std::string* stagedPage) {
  ++pageGeneration_;  // a folder's page still being written is not shown
  try {
    clsItem* item = project_ && !isNewsKey(key) ? project_->objColItems.Search(key) : nullptr;
    if (item && item->intType == kFolder) {
      showFolderPage(*item, caption);
      lblHeader_->setCaption(caption);
    } else if (!isNewsKey(key)) {
      // A channel's page written on a worker from the document the item
      // holds now is put in place; otherwise it is written here.
      const bool staged = stagedPage && !stagedPage->empty() && item && item->intType == kChannel &&
                          commitStagedFile(std::exchange(*stagedPage, {}), newsPagePath());
      if (staged)
        brwRSS_->navigate(newsPagePath());
      else if (!project_ || !project_->loadHTML(key, *brwRSS_))
        message(objLanguageText(11, "Error al cargar la noticia %1", caption.toStdString()));
      lblHeader_->setCaption(caption);
    } else {
      std::string url = project_ ? project_->getURL(key) : std::string();
      if (!url.empty()) {
        const std::string link(trimBlanks(url));
        brwRSS_->navigate(link);
        markNewsRead(QString::fromStdString(link));
      }
    }
    showStatus("");
    updateNavigation();
  } catch (const std::exception&) {
    message(objLanguageText(11, "Error al cargar la noticia %1", key));
  }
}

void frmMain::showFolderPage(const clsItem& folder, const QString& caption) {
  const int generation = pageGeneration_;
  ++pagesPending_;
  auto* job = new QFutureWatcher<std::string>(this);
  connect(job, &QFutureWatcher<std::string>::finished, this, [this, job, generation, caption] {
    job->deleteLater();
    --pagesPending_;
    if (closing_ || generation != pageGeneration_) return;
    const std::string path = newsPagePath();
    if (writeFileAtomically(path, job->result()))
      brwRSS_->navigate(path);
    else
      message(objLanguageText(11, "Error al cargar la noticia %1", caption.toStdString()));
  });
  // Side files and, where they are not current, cache files are read there.
  job->setFuture(
      QtConcurrent::run([page = folderPageJob(folder)] { return writeFolderPage(page); }));
}

void frmMain::updateNavigation() {
  int s = lsmRSS_->SelectedIndex();
  int last = lsmRSS_->Count();
  buttons_[5]->setEnabled(s > 0);
  buttons_[6]->setEnabled(s > 0);
  buttons_[7]->setEnabled(s < last);
  buttons_[8]->setEnabled(s < last);
}

void frmMain::selectNewsIndex(int index) {
  int last = lsmRSS_->Count();
  if (index < 0)
    index = 0;
  else if (index > last)
    index = last;
  if (last < 0) return;
  lsmRSS_->setSelectedIndex(index);
  lsmRSS_->model().ensureVisible(index);
  auto row = lsmRSS_->Item(index);
  if (!row) return;
  showPage(row->Key(), QString::fromStdString(row->Caption()));
}

void frmMain::markNewsRead(const QString& url) {
  if (url.endsWith("tempRSS.html") || loading_ || !project_) return;
  Status written = project_->markReadRSS(url.toStdString());
  const std::string wanted = comparable(url.toStdString());
  ListMultipleModel& rows = lsmRSS_->model();  // every row, also those a search hides
  for (std::size_t id = 0; !rows.isEmpty() && id < rows.rowIdCount(); ++id) {
    ItemList row(rows, id);
    if (comparable(row.Tag()) == wanted) row.setIconMain(picture::kReadNews);
  }
  refreshCounts();
  if (!written) showStatus(QString::fromStdString(describeFailure(written)));
}

void frmMain::deleteNews(const std::string& key) {
  if (key.empty()) {
    message(text(12, "No se ha seleccionado ninguna noticia"));
    return;
  }
  if (!message(text(26, "¿Realmente desea eliminar esta noticia?"), true)) return;
  std::vector<std::string_view> parts = splitNewsKey(key);
  if (parts.size() != 3 || !project_) return;
  const std::string itemKey(parts[0]);
  Status written = project_->removeRSSItem(parts[0], parts[1], parts[2]);
  showItem("", "");
  showItem(itemKey, lblHeader_->Caption());
  if (!written) showStatus(QString::fromStdString(describeFailure(written)));
}

void frmMain::onNewsMouseDown(const std::string& key, int button) {
  strCurrentNews_ = key;  // before the menus are fitted to it
  setFocusState(1);
  if (button == 4) {  // the middle button: the user's own browser, not the pane
    middleClicked_ = true;
    const QString link = QString::fromStdString(organiser_->linkOf(key));
    if (organiser_->openInBrowser(link) && isNewsKey(key)) markNewsRead(link);
    return;
  }
  if (button == 2) {
    mnuProjectDrop_->setVisible(true);
    if (menusPopUp_) mnuProject_->exec(QCursor::pos());
  }
}

void frmMain::onNewsClick(const std::string& key) {
  setFocusState(1);
  if (std::exchange(middleClicked_, false) || key.empty()) return;
  auto index = lsmRSS_->model().indexOfKey(key);
  auto row = lsmRSS_->Item(index);
  QString caption = row ? QString::fromStdString(row->Caption()) : QString();
  if (!isNewsKey(key)) {
    showItem(key, caption);
    showPage(key, caption);
  } else {
    showPage(key, caption);
  }
  strCurrentNews_ = key;
}

void frmMain::onNewsKeyDown(const std::string& key, int keyCode) {
  if (key.empty()) return;
  if (keyCode == 46) {
    deleteNews(key);
  } else if (keyCode == 13) {
    auto row = lsmRSS_->Item(lsmRSS_->model().indexOfKey(key));
    showPage(key, row ? QString::fromStdString(row->Caption()) : QString());
  }
}

}  // namespace zp
