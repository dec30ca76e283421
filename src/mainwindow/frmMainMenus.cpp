// The menu bar and the tray's menu (WindowMenus) wired to the window's
// commands, the keys that open the focused part's menu, renaming in place,
// help and About.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QUrl>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "mainwindow/AboutDialog.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/FocusFrame.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/Reading.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/SavedSearchNodes.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/SmartFolders.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// A saved search's node is fixed, yet renamed and deleted as an item's is.
bool savedSearchSelected(const ProjectTree& tree, const SavedSearchNodes& searches) {
  // True only when a node is selected and its key names a saved search.
  QTreeWidgetItem* node = tree.selectedNode();
  return node && searches.searchOf(ProjectTree::keyOf(node)).has_value();
}

bool isWebLink(const std::string& link) {
  const QString scheme = QUrl(QString::fromStdString(link)).scheme().toLower();
  return scheme == "http" || scheme == "https";
}

}  // namespace

// WindowMenus must exist before the handlers are set and before its actions are read. The project
// menu from buildMenus and the organiser's entries are used here, so those must be built first.
void frmMain::buildWindowMenus() {
  menus_ = new WindowMenus(this);
  setCommandHandlers();
  mnuSysTray_ = menus_->trayMenu();
  mnuSysTrayExit_ = menus_->action(Command::Quit);
  // The context menus show the keys of the same commands.
  const std::pair<QAction*, Command> contextKeys[] = {
      {mnuProjectDrop_, Command::Delete},
      {mnuMarkAllRead_, Command::MarkAllRead},
      {mnuMarkUnread_, Command::ToggleRead},
      {mnuStar_, Command::Star},
      {mnuOpenArticle_, Command::OpenArticle},
      {actRefreshNow_, Command::RefreshSelected},
      {actRefreshAll_, Command::RefreshAll},
      {organiser_->menuEntry("mnuImport"), Command::ImportSubscriptions},
      {organiser_->menuEntry("mnuExport"), Command::ExportSubscriptions},
      {organiser_->menuEntry("mnuCut"), Command::Cut},
      {organiser_->menuEntry("mnuPaste"), Command::Paste},
      {organiser_->menuEntry("mnuOpenInBrowser"), Command::OpenInBrowser}};
  // showKeys only shows each command's key on the context entry; the entry keeps its own triggered
  // connection.
  for (const auto& [entry, command] : contextKeys) WindowMenus::showKeys(entry, command);
  // The tree's menu renames in place too.
  mnuRename_ = new QAction(menus_->action(Command::Rename)->text(), mnuProject_);
  mnuProject_->insertAction(mnuProjectDrop_, mnuRename_);
  WindowMenus::showKeys(mnuRename_, Command::Rename);
  connect(mnuRename_, &QAction::triggered, this, &frmMain::renameSelected);
  connect(trvProjects_, &ProjectTree::renamed, this, &frmMain::onNodeRenamed);
  focusFrame_ = new FocusFrame({trvProjects_, lsmRSS_, brwRSS_}, this);
}

// Each command gets an action and, optionally, an enabling predicate. The shared predicates below
// are reused by several commands. updateEnabled at the end evaluates them once, so the first state
// is already right.
void frmMain::setCommandHandlers() {
  WindowMenus& m = *menus_;
  auto treeItem = [this] { return editableNodeSelected(); };
  auto news = [this] { return isNewsKey(currentNewsKey()); };
  // Count() gives the index of the last row, or -1 for an empty list. This makes rows true with at
  // least one row, and it is why LastNews moves to Count().
  auto rows = [this] { return lsmRSS_->Count() >= 0; };
  // Import and export are enabled only while the organiser has nothing pending.
  auto idle = [this] { return !organiser_->pending(); };
  m.setHandler(Command::NewChannel, [this] { newRSS(); });
  m.setHandler(Command::NewFolder, [this] { newFolder(); });
  m.setHandler(Command::NewWebPage, [this] { newPageWeb(); });
  m.setHandler(
      Command::ImportSubscriptions, [this] { organiser_->importSubscriptions(); }, idle);
  m.setHandler(
      Command::ExportSubscriptions, [this] { organiser_->exportSubscriptions(); }, idle);
  m.setHandler(Command::Quit, [this] { closeApplication(); });
  m.setHandler(
      Command::Rename, [this] { renameSelected(); },
      [this] {
        // A saved search's node is fixed, so editableNodeSelected rejects it; it is added here so
        // it can still be renamed.
        return editableNodeSelected() || savedSearchSelected(*trvProjects_, *savedSearches_);
      });
  m.setHandler(
      Command::Properties, [this] { modifyItem(); }, treeItem);
  m.setHandler(
      Command::Delete, [this] { deleteHere(); },
      [this] {
        // What Delete needs depends on focus. In the tree it needs an editable or saved-search
        // node. Elsewhere it needs a current news key, which may come from strCurrentNews_.
        return intFocus_ == 0
                   ? editableNodeSelected() || savedSearchSelected(*trvProjects_, *savedSearches_)
                   : !currentNewsKey().empty();
      });
  m.setHandler(
      Command::Cut, [this] { organiser_->cutItem(); }, treeItem);
  m.setHandler(
      Command::Paste, [this] { organiser_->pasteItem(); },
      [this] { return !organiser_->cutKey().empty(); });
  m.setHandler(
      Command::CopyLink, [this] { organiser_->copyLink(QString::fromStdString(linkHere())); },
      [this] { return !linkHere().empty(); });
  // The command emits settingsRequested, and the connection just below turns that into
  // openSettings.
  m.setHandler(Command::Settings, [this] { emit settingsRequested(); });
  connect(this, &frmMain::settingsRequested, this, &frmMain::openSettings);
  m.setHandler(Command::Search, [this] {
    filterBar_->field()->setFocus(Qt::ShortcutFocusReason);
    filterBar_->field()->selectAll();
  });
  m.setHandler(Command::SearchEverything, [this] {
    // Unlike Search, this widens the filter to every item before focusing the field.
    filterBar_->setScope(SearchScope::everything);
    filterBar_->field()->setFocus(Qt::ShortcutFocusReason);
    filterBar_->field()->selectAll();
  });
  m.setHandler(
      Command::SaveSearch, [this] { saveSearch(); },
      [this] { return filterBar_->searchingIndex(); });
  m.setHandler(Command::OnlyNew, [this] {
    // After flipping the filter, updateEnabled runs, so the check mark read through setChecked
    // matches the new value.
    filterBar_->setOnlyNew(!filterBar_->onlyNew());
    menus_->updateEnabled();
  });
  m.setChecked(Command::OnlyNew, [this] { return filterBar_->onlyNew(); });
  m.setHandler(
      Command::NextNews, [this] { stepNews(1); }, rows);
  m.setHandler(
      Command::PreviousNews, [this] { stepNews(-1); }, rows);
  m.setHandler(Command::NextNewNews, [this] { showNextNewNews(); });
  m.setHandler(
      Command::FirstNews, [this] { moveNewsSelection(0); }, rows);
  m.setHandler(
      Command::LastNews, [this] { moveNewsSelection(lsmRSS_->Count()); }, rows);
  m.setHandler(Command::RefreshSelected, [this] { refreshSelected(); });
  m.setHandler(Command::RefreshAll, [this] { refreshAll(); });
  m.setHandler(
      Command::MarkAllRead, [this] { markAllReadHere(); },
      [this] { return trvProjects_->selectedNode() || !reading_->shownKey().empty(); });
  m.setHandler(
      Command::ToggleRead, [this] { toggleRead(); }, news);
  m.setHandler(
      Command::Star, [this] { reading_->toggleStar(currentNewsKey()); }, news);
  m.setHandler(
      Command::OpenArticle, [this] { openHere(); }, [this] { return !currentNewsKey().empty(); });
  m.setHandler(
      Command::OpenInBrowser,
      [this] {
        const std::string link = linkHere();
        // The current news is marked read only if the browser opened, the focus is not the tree,
        // and the key is a news key.
        if (organiser_->openInBrowser(QString::fromStdString(link)) && intFocus_ != 0 &&
            isNewsKey(currentNewsKey()))
          reading_->markNewsReadByKey(currentNewsKey());
      },
      [this] { return isWebLink(linkHere()); });
  m.setHandler(Command::Help, [this] { showHelp(); });
  m.setHandler(Command::About, [this] { showAbout(); });
  m.setHandler(Command::ContextMenu, [this] { openFocusedMenu(); });
  m.setHandler(Command::ShowHide, [this] { toggleShown(); });
  m.setHandler(Command::MarkEverythingRead,
               [this] { markAllRead(smartFolderKey(SmartFolder::unread)); });
  m.updateEnabled();
}

std::string frmMain::currentNewsKey() const {
  // Prefers the key of the list's current row. With no current row, or no item there, it falls
  // back to strCurrentNews_.
  if (const int row = lsmRSS_->currentRow(); row >= 0)
    if (const auto item = lsmRSS_->Item(row)) return item->Key();
  return strCurrentNews_;
}

bool frmMain::editableNodeSelected() const {
  QTreeWidgetItem* node = trvProjects_->selectedNode();
  return node && !ProjectTree::isFixed(node);
}

std::string frmMain::linkHere() const {
  // With the tree focused, the link comes from the selected node, or is empty when no node is
  // selected. Otherwise it comes from the current news key.
  if (intFocus_ == 0) {
    QTreeWidgetItem* node = trvProjects_->selectedNode();
    return node ? organiser_->linkOf(ProjectTree::keyOf(node)) : std::string();
  }
  return organiser_->linkOf(currentNewsKey());
}

void frmMain::deleteHere() {
  // A saved search is checked first, because its node is also a tree node.
  if (intFocus_ == 0 && savedSearchSelected(*trvProjects_, *savedSearches_))
    deleteSavedSearch();
  else if (intFocus_ == 0)
    deleteItem();
  else
    deleteNews(currentNewsKey());
}

void frmMain::openHere() {
  const std::string key = currentNewsKey();
  if (key.empty()) return;
  // Stored so that later commands act on the row that was just opened.
  strCurrentNews_ = key;
  // A news's page shows already: Enter goes on to its article. An item row
  // of a folder's list shows that item's page.
  if (isNewsKey(key)) {
    reading_->openArticle(key);
    return;
  }
  // For a non-news key, the row's caption becomes the page title. If the key is not in the list,
  // the title is empty.
  const auto row = lsmRSS_->Item(lsmRSS_->model().indexOfKey(key));
  showPage(key, row ? QString::fromStdString(row->Caption()) : QString());
}

void frmMain::toggleRead() {
  const std::string key = currentNewsKey();
  const auto row = lsmRSS_->Item(lsmRSS_->model().indexOfKey(key));
  if (!row || !isNewsKey(key)) return;
  // A row showing the new-news picture is marked read. Any other picture marks it unread.
  if (row->IconMain() == picture::kNewNews)
    reading_->markNewsReadByKey(key);
  else
    markNewsUnread(key);
}

void frmMain::stepNews(int step) {
  // With no selection, forward starts at the first row and backward at the last. Otherwise
  // moveNewsSelection clamps the index: from row 0, a step of -1 gives -1, which is clamped to 0
  // and just scrolls that row into view.
  const int s = lsmRSS_->SelectedIndex();
  if (s < 0)
    moveNewsSelection(step > 0 ? 0 : lsmRSS_->Count());
  else
    moveNewsSelection(s + step);
}

void frmMain::renameSelected() {
  QTreeWidgetItem* node = trvProjects_->selectedNode();
  if (node && savedSearches_->searchOf(ProjectTree::keyOf(node))) {
    renameSavedSearch();
    return;
  }
  if (!node || ProjectTree::isFixed(node) || !project_) return;
  const clsItem* item = project_->objColItems.Search(ProjectTree::keyOf(node));
  if (!item) return;
  trvProjects_->setFocus(Qt::ShortcutFocusReason);
  // Focus moves to the tree first, so the editor opens where the user will type. It starts with
  // the stored title, or with shownTitle when the stored title is empty.
  trvProjects_->startRename(
      node, QString::fromStdString(item->strTitle.empty() ? item->shownTitle() : item->strTitle));
}

void frmMain::onNodeRenamed(const std::string& key, const QString& text) {
  // Leading and trailing blanks are trimmed before any comparison. A failed saved-search rename is
  // reported in the status line.
  const std::string title = text.trimmed().toStdString();
  if (savedSearches_->searchOf(key)) {
    if (const Status written = savedSearches_->rename(key, title); !written)
      setStatusText(QString::fromStdString(describeFailure(written)));
    return;
  }
  clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
  QTreeWidgetItem* node = trvProjects_->nodeByKey(key);
  // An empty title or the same one changes nothing.
  if (!item || !node || title.empty() || title == item->strTitle) return;
  item->strTitle = title;
  showEdited(node, *item);
}

// Keyboard counterpart of a right click: the menu opens at the centre of the current node or row,
// or at (1,1) when there is none. The focus state is set first so Delete acts on the right part.
void frmMain::openFocusedMenu() {
  QWidget* focus = QApplication::focusWidget();
  if (focus == trvProjects_) {
    QTreeWidgetItem* node = trvProjects_->currentItem();
    setFocusState(0);
    onTreeRightButton(node ? trvProjects_->visualItemRect(node).center() : QPoint(1, 1));
  } else if (focus == lsmRSS_) {
    strCurrentNews_ = currentNewsKey();
    setFocusState(1);
    // Delete is made visible for the list's menu, where it removes strCurrentNews_, as buildMenus
    // wires it.
    mnuProjectDrop_->setVisible(true);
    const QRect row = lsmRSS_->rowGeometry(lsmRSS_->currentRow());
    const QPoint at = row.isValid() ? row.center() : QPoint(1, 1);
    if (menusPopUp_) mnuProject_->popup(lsmRSS_->mapToGlobal(at));
  } else if (focus && (focus == brwRSS_ || brwRSS_->isAncestorOf(focus))) {
    // The reading pane's menu is requested with an empty URL.
    QMenu* menu = organiser_->paneMenu(QUrl());
    if (menusPopUp_) menu->popup(brwRSS_->mapToGlobal(brwRSS_->rect().center()));
  }
}

void frmMain::showHelp() { brwRSS_->showHelp(); }

void frmMain::showAbout() {
  auto* about = new AboutDialog(this);
  // open() returns at once, and WA_DeleteOnClose frees the dialog when it closes.
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->open();
}

void frmMain::toggleShown() {
  if (isVisible() && !isMinimized()) {
    // Calling the layout right away, rather than waiting for the deferred call from changeEvent,
    // hands the minimised window to the tray at once.
    setWindowState(windowState() | Qt::WindowMinimized);  // the layout hands it to the tray
    layoutWindow();
  } else {
    bringToFront();
  }
}

}  // namespace zp
