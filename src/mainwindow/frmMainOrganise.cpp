// Organising the project: subscriptions in and out as OPML, moving items by
// drag and drop or cut and paste, and news links handed to the user's own
// browser or copied.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineContextMenuRequest>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>

#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/NewsKey.h"
#include "language/colLanguage.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// The project's title in an exported file.
constexpr std::string_view kExportTitle = "Zorvik Pelrin";
// Skipped outlines named one by one in the import's message; the rest are counted.
constexpr size_t kSkippedShown = 15;

bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https");
}

// A menu entry's text as a window caption: no access key, no dots.
QString captionOf(const QAction* action) {
  QString caption = action->text();
  caption.remove('&');
  while (caption.endsWith('.')) caption.chop(1);
  return caption.trimmed();
}

}  // namespace

void frmMain::buildOrganiseControls() {
  fileChooser_ = [this](bool save, const QString& caption, const QString& filter) {
    return save ? QFileDialog::getSaveFileName(this, caption, QString(), filter)
                : QFileDialog::getOpenFileName(this, caption, QString(), filter);
  };
  externalBrowser_ = [](const QUrl& address) { return QDesktopServices::openUrl(address); };

  // The project menu: links for the news list, moving and OPML for the tree.
  mnuProject_->addSeparator();
  mnuOpenInBrowser_ = mnuProject_->addAction("Abrir en el &navegador");
  mnuCopyLink_ = mnuProject_->addAction("&Copiar enlace");
  mnuProject_->addSeparator();
  mnuCut_ = mnuProject_->addAction("Cor&tar");
  mnuCut_->setShortcut(QKeySequence::Cut);
  mnuCut_->setShortcutContext(Qt::WidgetShortcut);  // the tree takes the keys (onTreeOrganiseKey)
  mnuPaste_ = mnuProject_->addAction("&Pegar");
  mnuPaste_->setShortcut(QKeySequence::Paste);
  mnuPaste_->setShortcutContext(Qt::WidgetShortcut);
  mnuProject_->addSeparator();
  mnuImport_ = mnuProject_->addAction("&Importar suscripciones...");
  mnuExport_ = mnuProject_->addAction("&Exportar suscripciones...");
  QMenu* newMenu = newButton_->menu();
  newMenu->addSeparator();
  newImport_ = newMenu->addAction(mnuImport_->text());
  newExport_ = newMenu->addAction(mnuExport_->text());
  for (QAction* import : {mnuImport_, newImport_})
    connect(import, &QAction::triggered, this, &frmMain::importSubscriptions);
  for (QAction* exportAction : {mnuExport_, newExport_})
    connect(exportAction, &QAction::triggered, this, &frmMain::exportSubscriptions);
  connect(mnuCut_, &QAction::triggered, this, &frmMain::cutItem);
  connect(mnuPaste_, &QAction::triggered, this, &frmMain::pasteItem);
  connect(mnuOpenInBrowser_, &QAction::triggered, this,
          [this] { openInBrowser(QString::fromStdString(linkOf(strCurrentNews_))); });
  connect(mnuCopyLink_, &QAction::triggered, this,
          [this] { copyLink(QString::fromStdString(linkOf(strCurrentNews_))); });
  connect(mnuProject_, &QMenu::aboutToShow, this, &frmMain::updateOrganiseMenus);

  // The reading pane's own menu.
  mnuPane_ = new QMenu(this);
  mnuPaneOpen_ = mnuPane_->addAction(mnuOpenInBrowser_->text());
  mnuPaneCopy_ = mnuPane_->addAction(mnuCopyLink_->text());
  mnuPane_->addSeparator();
  mnuPane_->addAction(brwRSS_->pageAction(QWebEnginePage::Copy));
  mnuPane_->addAction(brwRSS_->pageAction(QWebEnginePage::SelectAll));
  connect(mnuPaneOpen_, &QAction::triggered, this, [this] { openInBrowser(paneLink_.toString()); });
  connect(mnuPaneCopy_, &QAction::triggered, this, [this] { copyLink(paneLink_.toString()); });
  brwRSS_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(brwRSS_, &QWidget::customContextMenuRequested, this, &frmMain::onPaneMenuRequested);

  // A drop is carried out once the drag has ended.
  if (auto* tree = qobject_cast<ProjectTree*>(trvProjects_))
    connect(tree, &ProjectTree::nodeDropped, this,
            [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPlace place) {
              QTimer::singleShot(
                  0, this, [this, key = nodeKey(dragged), targetKey = nodeKey(target), place] {
                    moveItem(key, targetKey, place);
                  });
            });
}

void frmMain::loadOrganiseTexts() {
  const std::pair<QAction*, int> entries[] = {{mnuImport_, 48},        {mnuExport_, 49},
                                              {mnuCut_, 54},           {mnuPaste_, 55},
                                              {mnuOpenInBrowser_, 57}, {mnuCopyLink_, 58}};
  for (const auto& [action, id] : entries)
    action->setText(QString::fromStdString(
        objLanguage().searchItem("frmMain", id, action->text().toStdString())));
  newImport_->setText(mnuImport_->text());
  newExport_->setText(mnuExport_->text());
  mnuPaneOpen_->setText(mnuOpenInBrowser_->text());
  mnuPaneCopy_->setText(mnuCopyLink_->text());
}

void frmMain::updateOrganiseMenus() {
  const bool tree = intFocus_ == 0;
  for (QAction* action : {mnuImport_, mnuExport_}) {
    action->setVisible(tree);
    action->setEnabled(!organisePending());
  }
  newImport_->setEnabled(!organisePending());
  newExport_->setEnabled(!organisePending());
  mnuCut_->setVisible(tree && selectedNode());
  mnuPaste_->setVisible(tree && !cutKey_.empty());
  const QString link = tree ? QString() : QString::fromStdString(linkOf(strCurrentNews_));
  mnuOpenInBrowser_->setVisible(isWebAddress(QUrl(link)));
  mnuCopyLink_->setVisible(!link.isEmpty());
}

// --- Subscriptions in -----------------------------------------------------------

void frmMain::importSubscriptions() {
  if (!project_ || organisePending()) return;
  std::string folderKey;
  if (QTreeWidgetItem* node = selectedNode())
    if (clsItem* item = project_->objColItems.Search(nodeKey(node));
        item && item->intType == kFolder)
      folderKey = item->strKey;
  const QString file =
      fileChooser_(false, captionOf(mnuImport_),
                   text(50, "Listas de suscripciones OPML (*.opml *.xml);;Todos los archivos (*)"));
  if (file.isEmpty()) return;
  importing_ = true;
  updateOrganiseMenus();
  // A list of many thousand subscriptions takes a while to read.
  auto* job = new QFutureWatcher<OpmlDocument>(this);
  connect(job, &QFutureWatcher<OpmlDocument>::finished, this, [this, job, folderKey, file] {
    job->deleteLater();
    importing_ = false;
    updateOrganiseMenus();
    finishImport(folderKey, file, job->result());
  });
  job->setFuture(QtConcurrent::run([path = file.toStdString()] { return readOpmlFile(path); }));
}

void frmMain::finishImport(const std::string& folderKey, const QString& file,
                           const OpmlDocument& opml) {
  if (closing_ || !project_) return;
  colLanguage& lang = objLanguage();
  if (!opml.status) {
    message(QString::fromStdString(
        lang.searchItemValue("frmMain", 52, "No se puede importar %1: %2",
                             {file.toStdString(), describeFailure(opml.status)})));
    return;
  }
  // The folder may have gone while the file was read: then the top level.
  const OpmlImportReport report = importOpml(*project_, folderKey, opml.outlines);
  if (!report.added.empty()) {
    saveProject();
    addImportedNodes(report);
    fetchNeverFetchedChannels();  // the new subscriptions fill themselves
  }
  std::string summary = lang.searchItemValue(
      "frmMain", 51, "Importados: %1 canales, %2 páginas web y %3 carpetas. Omitidos: %4.",
      {std::to_string(report.countAdded(kChannel)), std::to_string(report.countAdded(kWebPage)),
       std::to_string(report.countAdded(kFolder)), std::to_string(report.skipped.size())});
  for (size_t i = 0; i < report.skipped.size() && i < kSkippedShown; ++i) {
    const OpmlImported& s = report.skipped[i];
    // Appended piece by piece: gcc 12 at -O2 misreads "\n" + string (bug 105329).
    summary += '\n';
    summary += s.title;
    if (!s.address.empty()) summary += " (" + s.address + ")";
    summary += ": " + describeSkip(s.skipped);
  }
  if (report.skipped.size() > kSkippedShown)
    summary += '\n' + lang.searchItemValue("frmMain", 59, "... y %1 más",
                                           {std::to_string(report.skipped.size() - kSkippedShown)});
  message(QString::fromStdString(summary));
}

void frmMain::addImportedNodes(const OpmlImportReport& report) {
  // Each run of new subtrees under one folder is built apart from the tree
  // and goes in at once: the view hears of one insertion, not thousands.
  std::set<std::string> folders;
  std::vector<ChannelParticulars> uncounted;  // an address the tree already has shares its file
  for (size_t i = 0; i < report.newRoots.size();) {
    const std::string& folderKey = report.newRoots[i].first;
    clsItem* folder = folderKey.empty() ? nullptr : project_->objColItems.Search(folderKey);
    const colItems& list = folder ? folder->objColItems : project_->objColItems;
    QTreeWidgetItem holder;
    for (; i < report.newRoots.size() && report.newRoots[i].first == folderKey; ++i)
      if (clsItem* item = list.Item(report.newRoots[i].second))
        addItemNode(&holder, *item, uncounted);
    const QList<QTreeWidgetItem*> nodes = holder.takeChildren();
    if (QTreeWidgetItem* parent = folder ? nodeByKey(folderKey) : nullptr)
      parent->addChildren(nodes);
    else
      trvProjects_->addTopLevelItems(nodes);
    folders.insert(folderKey);
  }
  countInBackground(std::move(uncounted));
  if (folders.count(strLastItem_)) refreshShownItem();  // the folder's listing has grown
}

// --- Subscriptions out ------------------------------------------------------------

void frmMain::exportSubscriptions() {
  if (!project_ || organisePending()) return;
  QString file =
      fileChooser_(true, captionOf(mnuExport_),
                   text(50, "Listas de suscripciones OPML (*.opml *.xml);;Todos los archivos (*)"));
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += ".opml";
  // The worker gets a copy of the tree and reads only the cache files' heads.
  std::vector<std::string> cacheFiles;
  std::vector<OpmlOutline> outlines = outlinesOf(project_->objColItems, &cacheFiles);
  exporting_ = true;
  updateOrganiseMenus();
  auto* job = new QFutureWatcher<Status>(this);
  connect(job, &QFutureWatcher<Status>::finished, this, [this, job, file] {
    job->deleteLater();
    exporting_ = false;
    updateOrganiseMenus();
    const Status written = job->result();
    if (written)
      showStatus(objLanguageText(53, "Suscripciones exportadas a %1", file.toStdString()));
    else
      message(QString::fromStdString(describeFailure(written)));
  });
  job->setFuture(
      QtConcurrent::run([outlines = std::move(outlines), cacheFiles = std::move(cacheFiles),
                         path = file.toStdString()]() mutable -> Status {
        try {
          fillSiteAddresses(outlines, cacheFiles);
          return writeFileAtomically(path, writeOpml(outlines, kExportTitle));
        } catch (const std::exception&) {
        }
        return {Failure::writeFailed, 0, path};
      }));
}

// --- Moving items ------------------------------------------------------------------

clsProject::MoveOutcome frmMain::moveItem(const std::string& key, const std::string& targetKey,
                                          DropPlace place) {
  QTreeWidgetItem* node = nodeByKey(key);
  QTreeWidgetItem* target = targetKey.empty() ? nullptr : nodeByKey(targetKey);
  if (!project_ || !node || (!targetKey.empty() && !target)) return clsProject::MoveOutcome::noItem;
  const clsItem* targetItem = target ? project_->objColItems.Search(targetKey) : nullptr;
  if (place == DropPlace::Into && targetItem && targetItem->intType != kFolder)
    place = DropPlace::Below;         // beside a channel or web page, never into it
  QTreeWidgetItem* parent = nullptr;  // the folder's node; none for the top level
  QTreeWidgetItem* before = nullptr;  // none: at the end
  if (target && place == DropPlace::Into) {
    parent = target;
  } else if (target) {
    parent = target->parent();
    const int at =
        parent ? parent->indexOfChild(target) : trvProjects_->indexOfTopLevelItem(target);
    const int next = place == DropPlace::Above ? at : at + 1;
    before = parent ? parent->child(next) : trvProjects_->topLevelItem(next);
  }
  const std::string oldFolder = nodeKey(node->parent());
  const clsProject::MoveOutcome outcome = project_->moveItem(key, nodeKey(parent), nodeKey(before));
  if (outcome == clsProject::MoveOutcome::intoItself)
    message(text(56, "Una carpeta no se puede mover dentro de sí misma ni de sus subcarpetas"));
  if (outcome != clsProject::MoveOutcome::moved) return outcome;
  saveProject();
  moveNode(node, parent, before);
  // A folder listing that lost or gained the item is listed again.
  if (strLastItem_ == oldFolder || strLastItem_ == nodeKey(parent)) refreshShownItem();
  return outcome;
}

void frmMain::moveNode(QTreeWidgetItem* node, QTreeWidgetItem* parent, QTreeWidgetItem* before) {
  // The view forgets which folders of the subtree were open when it goes out.
  std::vector<QTreeWidgetItem*> open;
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* n) {
    if (n->isExpanded()) open.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i));
  };
  collect(node);
  const QSignalBlocker blocker(trvProjects_);  // nothing is shown by moving
  if (QTreeWidgetItem* from = node->parent())
    from->removeChild(node);
  else
    trvProjects_->takeTopLevelItem(trvProjects_->indexOfTopLevelItem(node));
  if (parent) {
    parent->insertChild(before ? parent->indexOfChild(before) : parent->childCount(), node);
    parent->setExpanded(true);
  } else {
    trvProjects_->insertTopLevelItem(
        before ? trvProjects_->indexOfTopLevelItem(before) : trvProjects_->topLevelItemCount(),
        node);
  }
  for (QTreeWidgetItem* n : open) n->setExpanded(true);
  trvProjects_->setCurrentItem(node);
}

void frmMain::markCut(const std::string& key, bool cut) {
  if (QTreeWidgetItem* node = nodeByKey(key)) {
    QFont font = node->font(0);
    font.setItalic(cut);
    node->setFont(0, font);
  }
}

void frmMain::cutItem() {
  QTreeWidgetItem* node = selectedNode();
  if (!node) return;
  markCut(cutKey_, false);
  cutKey_ = nodeKey(node);
  markCut(cutKey_, true);
}

void frmMain::pasteItem() {
  if (cutKey_.empty()) return;
  if (!nodeByKey(cutKey_)) {  // deleted since
    cutKey_.clear();
    return;
  }
  std::string targetKey;
  DropPlace place = DropPlace::Into;
  if (QTreeWidgetItem* node = selectedNode()) {
    targetKey = nodeKey(node);
    const clsItem* item = project_ ? project_->objColItems.Search(targetKey) : nullptr;
    if (item && item->intType != kFolder) place = DropPlace::Below;
  }
  if (moveItem(cutKey_, targetKey, place) == clsProject::MoveOutcome::intoItself) return;
  markCut(cutKey_, false);
  cutKey_.clear();
}

bool frmMain::onTreeOrganiseKey(QKeyEvent* event) {
  if (event->matches(QKeySequence::Cut)) {
    cutItem();
    return true;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteItem();
    return true;
  }
  return false;
}

// --- Links to the outside ----------------------------------------------------------

std::string frmMain::linkOf(const std::string& key) const {
  if (!project_ || key.empty()) return {};
  if (isNewsKey(key)) return std::string(trimBlanks(project_->getURL(key)));
  const clsItem* item = project_->objColItems.Search(key);
  return item && item->intType == kWebPage ? item->strURL : std::string();
}

bool frmMain::openInBrowser(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!isWebAddress(url)) return false;
  if (externalBrowser_(url)) return true;
  showStatus(objLanguageText(60, "No se puede abrir %1 en el navegador", address.toStdString()));
  return false;
}

void frmMain::copyLink(const QString& address) {
  if (!address.trimmed().isEmpty()) QGuiApplication::clipboard()->setText(address.trimmed());
}

QMenu* frmMain::paneMenu(const QUrl& link) {
  // Off a link, the page shown: a news item's or web page's own address.
  paneLink_ = link.isEmpty() ? brwRSS_->url() : link;
  const QString scheme = paneLink_.scheme().toLower();
  if (!isWebAddress(paneLink_) && scheme != "mailto") paneLink_.clear();
  mnuPaneOpen_->setEnabled(isWebAddress(paneLink_));
  mnuPaneCopy_->setEnabled(!paneLink_.isEmpty());
  return mnuPane_;
}

void frmMain::onPaneMenuRequested(const QPoint& pos) {
  const QWebEngineContextMenuRequest* request = brwRSS_->lastContextMenuRequest();
  QMenu* menu = paneMenu(request ? request->linkUrl() : QUrl());
  if (menusPopUp_) menu->popup(brwRSS_->mapToGlobal(pos));
}

}  // namespace zp
