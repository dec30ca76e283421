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
#include "mainwindow/ReadingPane.h"
#include "mainwindow/ShownChannelRead.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/FolderPage.h"
#include "project/ItemType.h"
#include "project/clsItem.h"

namespace zp {

void frmMain::showItem(const std::string& key, const QString& caption) {
  if (!key.empty() && key != strLastItem_) {
    const int generation = ++displayGeneration_;
    const std::string previous = std::exchange(strLastItem_, key);  // a click meanwhile: no change
    enableRefresh(false);
    clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
    // Only the channel shown keeps its document (its rows lead into it).
    if (clsItem* before = project_ ? project_->objColItems.Search(previous) : nullptr;
        before && before != item && before->intType == kChannel &&
        before->objRSS.objColChannels.Count() > 0) {
      before->Clear();
      returnFreedMemory();
    }
    bool fetchFailed = false;
    if (item && item->intType == kChannel && !fileExists(item->localPath())) {
      // Never fetched: it comes from the network while the window goes on.
      setStatusText(QString::fromStdString(
          objLanguage().searchItemValue("RefreshAll", 6, "Obteniendo '%1'…", {item->strTitle})));
      fetchFailed = !item->Load(false);
      if (closing_ || !project_) return;
      item = project_->objColItems.Search(key);  // it may have been deleted meanwhile
      if (item) {
        lastOutcome_[key] = item->LastStatus();
        if (item->strTitle.empty() && !fetchFailed) takeFeedTitle(*item);
        if (QTreeWidgetItem* node = nodeByKey(key))
          setChannelNode(node, *item, std::max(countChannel(*item), 0), true);
        afterChannelFetched(*item);
      }
      // Another item was chosen meanwhile: it is the one shown, not this.
      if (generation != displayGeneration_) {
        enableRefresh(true);
        return;
      }
    }
    // A cache file is read on a worker while the window's events run; the
    // page is written there too.
    std::shared_ptr<ShownChannel> read;
    bool taken = false;      // its document, rows and page are the item's now
    std::string stagedPage;  // the page written there, unless shown
    auto release = qScopeGuard([&read, &stagedPage] {
      if (read) read->stagedPage = std::move(stagedPage);
      releaseOffTheWindowThread(std::move(read));
    });
    if (item && item->intType == kChannel && !fetchFailed && !item->documentIsCurrent() &&
        fileExists(item->localPath())) {
      read = readWhileEventsRun(shownChannelJob(*item, true));
      if (closing_ || !project_) return;
      if (generation != displayGeneration_) {
        enableRefresh(true);
        return;  // another item was chosen meanwhile
      }
      item = project_->objColItems.Search(key);
      // Unless the file changed meanwhile: then it is read here.
      taken = item && item->takeDocument(read->item);
      if (taken) stagedPage = std::exchange(read->stagedPage, {});
    }
    bool listed = false;
    if (item && fetchFailed) {
      lsmRSS_->Clear();  // nothing to list: the page says why
      listed = true;
    } else if (taken) {
      fillNewsList(*lsmRSS_, std::move(read->rows));
      listed = true;
    } else {
      listed =
          project_ && project_->loadList(key, *lsmRSS_, picture::kFolder, picture::kChannel,
                                         picture::kNewNews, picture::kReadNews, picture::kWebPage);
    }
    if (listed) {
      afterListFilled(key);
      showPage(key, caption, &stagedPage);
      const Status last = lastOutcome(key);
      if (!last) setStatusText(QString::fromStdString(describeFailure(last)));
    } else {
      enableRefresh(true);
      message(text(31, "No se pueden encontrar los datos de este elemento"));
    }
  }
  updateNavigation();
  strLastItem_ = key;
}

void frmMain::showPage(const std::string& key, const QString& caption, std::string* stagedPage) {
  enableRefresh(false);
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
  enableRefresh(true);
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
  enableRefresh(false);
  Status written = project_->markReadRSS(url.toStdString());
  const std::string wanted = comparable(url.toStdString());
  ListMultipleModel& rows = lsmRSS_->model();  // every row, also those a search hides
  for (std::size_t id = 0; !rows.isEmpty() && id < rows.rowIdCount(); ++id) {
    ItemList row(rows, id);
    if (comparable(row.Tag()) == wanted) row.setIconMain(picture::kReadNews);
  }
  refreshCounts();
  if (!written) showStatus(QString::fromStdString(describeFailure(written)));
  enableRefresh(true);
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
    const QString link = QString::fromStdString(linkOf(key));
    if (openInBrowser(link) && isNewsKey(key)) markNewsRead(link);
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
