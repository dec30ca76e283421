// The window's search: the field over the index (once it answers) with its
// scope, the results as a list of many channels' news, the saved searches in
// the tree, and the words found marked on a news's page.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <map>

#include "base/DataLocations.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/newslist/NewsPictures.h"
#include "feed/IsoDate.h"
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "feed/NewsRowText.h"
#include "language/colLanguage.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SavedSearchNodes.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowSearch.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/FolderNews.h"
#include "project/IndexFollower.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "search/SavedSearches.h"

namespace zp {

// Builds the search objects and wires them: the index's readiness switches the filter bar's index
// search on or off, each answer goes to showFoundNews, and edits or a save request in the bar run
// or store a search. It must run after filterBar_, channelNodes_ and trvProjects_ exist, since
// they are connected or used here.
void frmMain::buildSearchControls() {
  search_ = new WindowSearch(this);
  savedSearches_ = new SavedSearchNodes(trvProjects_, search_, this);
  connect(search_, &WindowSearch::readyChanged, filterBar_, &NewsFilterBar::setIndexReady);
  connect(search_, &WindowSearch::found, this, &frmMain::showFoundNews);
  connect(filterBar_, &NewsFilterBar::searchChanged, this, &frmMain::runSearch);
  connect(filterBar_, &NewsFilterBar::saveRequested, this, &frmMain::saveSearch);
  // Once the write that changed the counts has queued its marks for the index.
  connect(channelNodes_, &ChannelNodes::totalChanged, savedSearches_, &SavedSearchNodes::recount,
          Qt::QueuedConnection);
  // The saved search's context menu, popped up by the tree's right-button handler; loadSearchTexts
  // replaces its built-in texts once the catalogue is read.
  mnuSavedSearch_ = new QMenu(this);
  mnuSavedSearchRename_ = mnuSavedSearch_->addAction("Cambiar el &nombre");
  mnuSavedSearchDelete_ = mnuSavedSearch_->addAction("&Borrar");
  connect(mnuSavedSearchRename_, &QAction::triggered, this, &frmMain::renameSavedSearch);
  connect(mnuSavedSearchDelete_, &QAction::triggered, this, &frmMain::deleteSavedSearch);
}

// Needs buildSearchControls first, since both actions renamed here are created there.
void frmMain::loadSearchTexts() {
  mnuSavedSearchRename_->setText(
      QString::fromStdString(objLanguage().searchItem("Menus", 10, "Cambiar el &nombre")));
  mnuSavedSearchDelete_->setText(text(4, "&Borrar"));
}

// Saved searches are read and put in the tree even without a project, and a failed read is only
// reported on the status line. With a project, the bar's index search stays off until the search
// announces readyChanged.
void frmMain::startSearchIndex() {
  if (const Status read = savedSearches_->load(savedSearchesPath()); !read)
    setStatusText(QString::fromStdString(describeFailure(read)));
  savedSearches_->addNodes();
  if (!project_) return;
  filterBar_->setIndexReady(false);
  search_->start(searchIndexPath(), indexedChannelsOf(channelsBelow(project_->objColItems)),
                 readOnly_);
}

// False before buildSearchControls has made savedSearches_, and for any key that is not a saved
// search.
bool frmMain::isFoundList(const std::string& key) const {
  return savedSearches_ && savedSearches_->searchOf(key).has_value();
}

void frmMain::listFoundNews(const std::string& key) {
  (void)key;
  runSearch();
}

// The query whose words are marked on a news's page: the bar's own when it has wanted words, else
// the shown saved search's parsed query, else an empty query.
SearchQuery frmMain::foundQuery() const {
  if (filterBar_->query().hasWanted()) return filterBar_->query();
  if (auto saved = savedSearches_->searchOf(reading_->shownKey())) return parseQuery(saved->query);
  return {};
}

// A search has two possible sources: the bar's text while it searches the index, or the shown
// saved search once the index is ready. With neither, any result list that was showing is dropped
// and the item's own news are listed again.
void frmMain::runSearch() {
  const std::string shown = reading_->shownKey();
  const std::optional<SavedSearch> saved = savedSearches_->searchOf(shown);
  if (!filterBar_->searchingIndex() && !(saved && search_->ready())) {
    const bool wereShown = filterBar_->resultsShown();
    filterBar_->setResultsShown(false);
    if (wereShown) reading_->refreshShownItem();  // the item's own list again
    return;
  }
  SearchRequest request;
  if (filterBar_->searchingIndex()) {
    request.query = filterBar_->query();
    request.order =
        filterBar_->bestMatchFirst() ? SearchOrder::bestMatch : SearchOrder::newestFirst;
    // The shown scope limits the search to addresses: the shown saved search's channels, or the
    // channels listed under the shown tree item. A saved search with no channels leaves addresses
    // unset, so the search covers every channel.
    if (filterBar_->scope() == SearchScope::shown) {
      request.addresses.emplace();
      if (saved) {
        *request.addresses = saved->channels;
        if (saved->channels.empty()) request.addresses.reset();
      } else if (project_) {
        for (const ChannelParticulars& c : channelsOfList(*project_, shown))
          request.addresses->push_back(c.url);
      }
    }
  } else {
    // Only reached with a saved search shown and the index ready, so saved holds a value here.
    request = searchRequestOf(*saved);
  }
  // At most 1000 hits, and the bar's new-only switch applies whichever source built the request.
  request.limit = 1000;
  request.unreadOnly = filterBar_->onlyNew();
  // showFoundNews compares this key with the shown item, so answers that arrive after the user
  // moves elsewhere are dropped.
  searchedFor_ = shown;
  search_->search(std::move(request));
}

void frmMain::showFoundNews(const std::vector<SearchHit>& hits) {
  // Only the latest search is answered; the item may have changed since.
  if (!project_ || searchedFor_ != reading_->shownKey()) return;
  // Also dropped: a saved search's results when the bar is not searching and the shown item is no
  // longer a saved search.
  if (!filterBar_->searchingIndex() && !isFoundList(reading_->shownKey())) return;
  // Each address names the first channel of it in tree order.
  std::map<std::string, const clsItem*> channelOf;
  for (clsItem& top : project_->objColItems)
    forEachChannel(top, [&](clsItem& channel) { channelOf.emplace(channel.strURL, &channel); });
  // The selected row's key is kept so the same news is selected again if it is among the new hits;
  // otherwise the selection becomes -1, meaning none.
  std::string selectedKey;
  if (auto row = lsmRSS_->Item(lsmRSS_->SelectedIndex()); row && lsmRSS_->SelectedIndex() >= 0)
    selectedKey = row->Key();
  lsmRSS_->Clear();
  lsmRSS_->beginFill(hits.size());
  for (const SearchHit& hit : hits) {
    const auto found = channelOf.find(hit.address);
    if (found == channelOf.end()) continue;  // a channel no longer in the project
    NewsListRow row;
    // A blank title gets the shared untitled caption; the text is collapsed and cut on a word
    // boundary to kRowTextChars.
    row.caption = hit.title.empty() ? untitledNewsCaption() : hit.title;
    row.text = cutOnWord(collapseBlanks(hit.text), kRowTextChars);
    row.date = isoDate(hit.date);
    // A date of zero or less leaves instant unset.
    if (hit.date > 0) row.instant = hit.date;
    row.link = hit.link;
    row.source = found->second->shownTitle();
    row.starred = hit.starred;
    // The row's key is built from the tree channel's key plus the hit's channel and item numbers.
    row.key = makeNewsKey(found->second->strKey, "RSSChannel" + std::to_string(hit.channelNo),
                          "RSSItem" + std::to_string(hit.itemNo));
    markNewsRow(row, !hit.read, picture::kNewNews, picture::kReadNews);
    lsmRSS_->addRow(std::move(row));
  }
  lsmRSS_->endFill();
  filterBar_->setResultsShown(true);
  const int again = selectedKey.empty() ? -1 : lsmRSS_->model().indexOfKey(selectedKey);
  lsmRSS_->setSelectedIndex(again);
  // Results from every channel are not the item's: the header says what
  // they are, and the item's page goes unless a news found is shown.
  if (filterBar_->searchingIndex() && filterBar_->scope() == SearchScope::everything)
    reading_->showFoundList(QString::fromStdString(objLanguage().searchItemValue(
                                "Search", 12, "Resultados de «%1» en todos los canales",
                                {filterBar_->field()->text().trimmed().toStdString()})),
                            again >= 0);
  reading_->updateNavigation();
  setStatusText(QString::fromStdString(objLanguage().searchItemValue(
      "Search", 10, "Encontradas: %1", {std::to_string(lsmRSS_->model().Count() + 1)})));
}

// Stores the bar's current text as a new saved search named after itself, and only while the bar
// searches the index. With the shown scope it copies the channels of the shown saved search or of
// the shown tree item; otherwise channels stays empty, which runSearch treats as every channel.
void frmMain::saveSearch() {
  if (!filterBar_->searchingIndex()) return;
  SavedSearch saved;
  saved.query = filterBar_->field()->text().trimmed().toStdString();
  saved.name = saved.query;
  saved.order = filterBar_->bestMatchFirst() ? SearchOrder::bestMatch : SearchOrder::newestFirst;
  if (filterBar_->scope() == SearchScope::shown && project_) {
    if (auto shown = savedSearches_->searchOf(reading_->shownKey()))
      saved.channels = shown->channels;
    else
      for (const ChannelParticulars& c : channelsOfList(*project_, reading_->shownKey()))
        saved.channels.push_back(c.url);
  }
  if (const Status written = savedSearches_->add(saved); !written)
    setStatusText(QString::fromStdString(describeFailure(written)));
  else
    setStatusText(QString::fromStdString(
        objLanguage().searchItemValue("Search", 11, "Búsqueda guardada: %1", {saved.name})));
}

// Acts on the tree's selected node and does nothing unless that node is a saved search. The tree
// takes focus first so the rename editor opens there.
void frmMain::renameSavedSearch() {
  QTreeWidgetItem* node = trvProjects_->selectedNode();
  const std::string key = node ? ProjectTree::keyOf(node) : std::string();
  const std::optional<SavedSearch> saved = savedSearches_->searchOf(key);
  if (!saved) return;
  trvProjects_->setFocus(Qt::ShortcutFocusReason);
  trvProjects_->startRename(node, QString::fromStdString(saved->name));
}

// After the user confirms, the saved search is removed. The reading pane is cleared if it was
// showing that search, even when the removal could not be written.
void frmMain::deleteSavedSearch() {
  QTreeWidgetItem* node = trvProjects_->selectedNode();
  const std::string key = node ? ProjectTree::keyOf(node) : std::string();
  const std::optional<SavedSearch> saved = savedSearches_->searchOf(key);
  if (!saved || !message(objLanguageText(72, "¿Realmente desea eliminar «%1»?", saved->name), true))
    return;
  const bool shown = reading_->shownKey() == key;
  if (const Status written = savedSearches_->remove(key); !written)
    setStatusText(QString::fromStdString(describeFailure(written)));
  if (shown) clearShownItem();
}

}  // namespace zp
