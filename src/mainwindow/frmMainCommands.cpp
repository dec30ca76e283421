// Adding, changing and deleting project items, and the toolbar's dispatch.
#include <QAction>
#include <QTreeWidget>
#include <type_traits>

#include "controls/newslist/ListMultiple.h"
#include "feed/NewsListView.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmUpdateFolder.h"
#include "mainwindow/frmUpdatePageWeb.h"
#include "mainwindow/frmUpdateRSS.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// What a new node of one type takes: its tree picture, and the catalogue entry (id and built-in
// text) said when the selected node cannot hold that type.
struct TypeRules {
  int picture;
  int refusedMessage;
  const char* refusedText;
};

// Channels and web pages have their own rules; every other type, kFolder included, gets the
// folder's, so rulesOf(kWebPage) answers with entry 38 and rulesOf(kFolder) with entry 32.
TypeRules rulesOf(int type) {
  switch (type) {
    case kChannel:
      return {picture::kChannel, 34, "No se puede añadir un archivo RSS a otro archivo RSS"};
    case kWebPage:
      return {picture::kWebPage, 38, "Sólo se pueden añadir páginas a carpetas"};
    default:
      return {picture::kFolder, 32, "No se puede añadir una carpeta a un archivo RSS"};
  }
}

}  // namespace

// Messages raised inside the dialog go through message(), so a MessageBox replaced by tests
// answers them too. Refresh outcomes are held while dialogRunner_ runs and released once it
// returns; the result is true unless the dialog set blnCancel.
bool frmMain::runDialog(PropertyDialog& dialog) {
  dialog.messageSink = [this](const QString& text) { message(text); };
  // Outcomes that come while the dialog is open wait for it: none of them
  // changes the item under edit.
  refresh_->holdOutcomes(true);
  dialogRunner_(dialog);
  refresh_->holdOutcomes(false);
  return !dialog.blnCancel;
}

// Only the title goes in and comes back, and the item changes only when the dialog was not
// cancelled.
bool frmMain::editFolder(clsItem& item) {
  frmUpdateFolder dialog(this);
  dialog.strName = item.strTitle;
  if (!runDialog(dialog)) return false;
  item.strTitle = dialog.strName;
  return true;
}

// Both dialogs share the title, address, user and password fields; the if constexpr lines compile
// only for frmUpdateRSS, which also gets the address check, retention, refresh minutes and whether
// the channel is new (an item with an empty key). On cancel the item keeps every field.
template <class Dialog>
bool frmMain::editAddressItem(clsItem& item) {
  Dialog dialog(this);
  if constexpr (std::is_same_v<Dialog, frmUpdateRSS>) dialog.setAddressCheck(addressChecks_);
  if constexpr (std::is_same_v<Dialog, frmUpdateRSS>) dialog.retention = item.retention;
  if constexpr (std::is_same_v<Dialog, frmUpdateRSS>) dialog.newChannel = item.strKey.empty();
  dialog.strName = item.strTitle;
  dialog.strURL = item.strURL;
  dialog.strUser = item.strUser;
  dialog.strPassword = item.strPassword;
  if constexpr (std::is_same_v<Dialog, frmUpdateRSS>) dialog.refreshMinutes = item.refreshMinutes;
  if (!runDialog(dialog)) return false;
  item.strTitle = dialog.strName;
  item.strURL = dialog.strURL;
  item.strUser = dialog.strUser;
  item.strPassword = dialog.strPassword;
  if constexpr (std::is_same_v<Dialog, frmUpdateRSS>) item.retention = dialog.retention;
  if constexpr (std::is_same_v<Dialog, frmUpdateRSS>) item.refreshMinutes = dialog.refreshMinutes;
  return true;
}

bool frmMain::editRSS(clsItem& item) { return editAddressItem<frmUpdateRSS>(item); }
bool frmMain::editPageWeb(clsItem& item) { return editAddressItem<frmUpdatePageWeb>(item); }

// An unknown type opens no dialog and returns false, so addItem adds nothing for it.
bool frmMain::editItem(clsItem& item) {
  switch (item.intType) {
    case kFolder:
      return editFolder(item);
    case kChannel:
      return editRSS(item);
    case kWebPage:
      return editPageWeb(item);
  }
  return false;
}

// The dialog runs on a blank item before the place is looked at, so with a channel or page
// selected the refusal comes after the dialog closes and nothing is added.
void frmMain::addItem(int type, const std::string& address) {
  clsItem blank;
  blank.intType = type;
  blank.strURL = address;
  if (!editItem(blank)) return;
  colItems* target = &project_->objColItems;
  QTreeWidgetItem* parentNode = nullptr;
  // A selected folder takes the item as its child; a selected channel or page refuses it; no
  // selection, or a node without a project item, puts it at the top level.
  if (QTreeWidgetItem* node = trvProjects_->selectedNode()) {
    if (clsItem* selected = project_->objColItems.Search(ProjectTree::keyOf(node))) {
      if (selected->intType != kFolder) {
        TypeRules rules = rulesOf(type);
        message(text(rules.refusedMessage, rules.refusedText));
        return;
      }
      target = &selected->objColItems;
      parentNode = node;
    }
  }
  clsItem& added =
      target->Add(type, blank.strTitle, blank.strURL, blank.strUser, blank.strPassword, "");
  // Add takes no interval, so the dialog's refresh minutes are copied onto the added item
  // afterwards.
  added.refreshMinutes = blank.refreshMinutes;
  saveProject();
  // A channel without a title shows its address's host until its feed names it.
  const std::string shown = type == kChannel ? added.shownTitle() : added.strTitle;
  addNode(parentNode, added.strKey, QString::fromStdString(shown), rulesOf(type).picture);
  // When the parent folder is the item shown, its list is read again so that it includes the new
  // child.
  if (parentNode && ProjectTree::keyOf(parentNode) == reading_->shownKey())
    reading_->refreshShownItem();  // lists the child
  // Without a title it is fetched at once, for its feed's; others wait their turn.
  if (type == kChannel && added.strTitle.empty()) fetchNeverFetchedChannels();
}

void frmMain::newFolder() { addItem(kFolder); }
void frmMain::newRSS() { addItem(kChannel); }
void frmMain::newChannelAt(const std::string& address) { addItem(kChannel, address); }
void frmMain::newPageWeb() { addItem(kWebPage); }

// The project item is edited in place; a changed address drops the site icon kept under its key,
// and showEdited saves and redraws.
void frmMain::modifyItem() {
  QTreeWidgetItem* node = trvProjects_->selectedNode();
  if (!node) {
    message(text(33, "Seleccione el elemento a modificar"));
    return;
  }
  clsItem* item = project_->objColItems.Search(ProjectTree::keyOf(node));
  if (!item) return;  // a smart folder has nothing to edit
  const std::string oldURL = item->strURL;
  if (!editItem(*item)) return;
  if (item->strURL != oldURL) siteIcons_->forget(item->strKey);  // another site
  showEdited(node, *item);
}

// The node takes the new title; a channel is redrawn with its known count, where a negative count
// becomes 0, and a folder's count is worked out again. The list is read again when the node or its
// parent is the item shown.
void frmMain::showEdited(QTreeWidgetItem* node, clsItem& item) {
  saveProject();
  node->setText(0, QString::fromStdString(item.strTitle));
  // A channel keeps its count, read from its cache file (of a new address, none).
  if (item.intType == kChannel)
    channelNodes_->show(node, item, std::max(channelNodes_->count(item), 0), true);
  else
    channelNodes_->recountFolders();  // its count after its new title
  const std::string key = ProjectTree::keyOf(node);
  if (key == reading_->shownKey() || ProjectTree::keyOf(node->parent()) == reading_->shownKey())
    reading_->refreshShownItem();
}

// The order matters: the user is asked, and the question names the item, or the folder and all it
// holds. The shown item's ancestry is checked while the nodes still exist. Outcomes of a running
// refresh for every channel below are dropped, the item and then its node are removed, and the
// project is saved. Last, the view is emptied or read again.
void frmMain::deleteItem() {
  QTreeWidgetItem* node = trvProjects_->selectedNode();
  if (!node) {
    message(text(17, "Seleccione un canal"));
    return;
  }
  if (ProjectTree::isFixed(node)) return;  // a smart folder is hidden, not deleted
  // The question names what goes.
  const clsItem* doomed = project_->objColItems.Search(ProjectTree::keyOf(node));
  const std::string name = doomed ? doomed->strTitle : node->text(0).toStdString();
  const QString question =
      doomed && doomed->intType == kFolder
          ? objLanguageText(74, "¿Realmente desea eliminar la carpeta «%1» y todo lo que contiene?",
                            name)
          : objLanguageText(72, "¿Realmente desea eliminar «%1»?", name);
  if (!message(question, true)) return;
  // Whether the item shown goes with it, or is the folder it leaves.
  bool shownGoes = false;
  // Walks up from the shown item's node; the item shown goes when the deleted node is that node or
  // one of its ancestors.
  for (QTreeWidgetItem* n = trvProjects_->nodeByKey(reading_->shownKey()); n && !shownGoes;
       n = n->parent())
    shownGoes = n == node;
  const bool parentShown =
      node->parent() && ProjectTree::keyOf(node->parent()) == reading_->shownKey();
  // What a refresh under way brings for its channels is dropped.
  for (const clsItem* channel : project_->channelsAt(ProjectTree::keyOf(node)))
    refresh_->forget(channel->strKey);
  project_->removeItem(ProjectTree::keyOf(node));
  trvProjects_->removeNode(node);
  saveProject();
  if (shownGoes)
    clearShownItem();
  else if (parentShown)
    reading_->refreshShownItem();
}

// The selected row is read before any action, so buttons 6 and 7 step from it: with row 3 selected
// they ask Reading for rows 2 and 4. Button 5 asks for row 0 and button 8 for Count().
void frmMain::onToolbarButton(int index) {
  int selected = lsmRSS_->SelectedIndex();
  switch (index) {
    case 2:
      modifyItem();
      break;
    case 3:
      // Focus 0 is the tree, so the project item goes; any other focus deletes the current news.
      if (intFocus_ == 0)
        deleteItem();
      else
        deleteNews(strCurrentNews_);
      break;
    case 5:
      reading_->selectNewsIndex(0);
      break;
    case 6:
      reading_->selectNewsIndex(selected - 1);
      break;
    case 7:
      reading_->selectNewsIndex(selected + 1);
      break;
    case 8:
      reading_->selectNewsIndex(lsmRSS_->Count());
      break;
    default:
      break;  // 1 acts only through its entries; 4 is the separator
  }
}

// The three entries under button 1 add a folder, a channel or a web page; any other entry does
// nothing.
void frmMain::onToolbarMenu(int entry) {
  switch (entry) {
    case 1:
      newFolder();
      break;
    case 2:
      newRSS();
      break;
    case 3:
      newPageWeb();
      break;
  }
}

}  // namespace zp
