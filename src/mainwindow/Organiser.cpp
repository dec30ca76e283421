/*
 * Adds the project's organising commands to the window's menus and carries them out. OPML import
 * and export run on the worker pool through QFutureWatcher; importing_ and exporting_ block
 * further imports and exports until the watcher's finished slot clears them and refreshes the
 * menus. Drag and drop and cut and paste both end in moveItem, which changes the project first and
 * touches the tree only when the project reports a move. Links from the news list or the reading
 * pane are opened only when http or https, or copied to the clipboard. The window is reached
 * through OrganiseHost, and the file dialogs and the browser through replaceable function objects.
 */
#include "mainwindow/Organiser.h"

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
#include "mainwindow/BrowserCommand.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/WorkerPool.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// The project's title in an exported file.
constexpr std::string_view kExportTitle = "Zorvik Pelrin";
// Skipped outlines named one by one in the import's message; the rest are counted.
constexpr size_t kSkippedShown = 15;

// The scheme is compared case-insensitively; an invalid URL, or one with any scheme other than
// http or https, is not a web address.
bool isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == "http" || scheme == "https");
}

// A menu entry's text as a window caption: no access key, no dots.
QString captionOf(const QAction* action) {
  // For example "&Importar suscripciones..." becomes "Importar suscripciones".
  QString caption = action->text();
  caption.remove('&');
  while (caption.endsWith('.')) caption.chop(1);
  return caption.trimmed();
}

// On a worker: the outlines' site addresses from the cache files' heads,
// then the file.
Status writeExport(std::vector<OpmlOutline> outlines, const std::vector<std::string>& cacheFiles,
                   const std::string& path) {
  // Any exception from filling or writing is turned into a writeFailed status for the path, so the
  // watcher always receives a Status.
  try {
    fillSiteAddresses(outlines, cacheFiles);
    return writeFileAtomically(path, writeOpml(outlines, kExportTitle));
  } catch (const std::exception&) {
  }
  return {Failure::writeFailed, 0, path};
}

}  // namespace

Organiser::Organiser(OrganiseHost& host, ProjectTree* tree, ReadingPane* pane, QMenu* projectMenu,
                     QMenu* newMenu, QWidget* window)
    : QObject(window), host_(host), tree_(tree), pane_(pane) {
  // The default dialogs are parented to the window; an empty string from either means the user
  // cancelled, which callers check.
  fileChooser_ = [window](bool save, const QString& caption, const QString& filter) {
    return save ? QFileDialog::getSaveFileName(window, caption, QString(), filter)
                : QFileDialog::getOpenFileName(window, caption, QString(), filter);
  };
  externalBrowser_ = [](const QUrl& address) { return QDesktopServices::openUrl(address); };

  // The project menu: links for the news list, moving and OPML for the tree.
  projectMenu->addSeparator();
  mnuOpenInBrowser_ = projectMenu->addAction("Abrir en el &navegador");
  mnuCopyLink_ = projectMenu->addAction("&Copiar enlace");
  projectMenu->addSeparator();
  mnuCut_ = projectMenu->addAction("Cor&tar");
  mnuCut_->setShortcut(QKeySequence::Cut);
  mnuCut_->setShortcutContext(Qt::WidgetShortcut);  // the tree takes the keys (onTreeKey)
  mnuPaste_ = projectMenu->addAction("&Pegar");
  mnuPaste_->setShortcut(QKeySequence::Paste);
  mnuPaste_->setShortcutContext(Qt::WidgetShortcut);
  projectMenu->addSeparator();
  mnuImport_ = projectMenu->addAction("&Importar suscripciones...");
  mnuExport_ = projectMenu->addAction("&Exportar suscripciones...");
  newMenu->addSeparator();
  // The New menu's entries copy the texts here once; loadTexts copies them again after
  // translation.
  newImport_ = newMenu->addAction(mnuImport_->text());
  newExport_ = newMenu->addAction(mnuExport_->text());
  // The project menu's and the New menu's entries share one slot each, so the pending() guard
  // covers both.
  for (QAction* import : {mnuImport_, newImport_})
    connect(import, &QAction::triggered, this, &Organiser::importSubscriptions);
  for (QAction* exportAction : {mnuExport_, newExport_})
    connect(exportAction, &QAction::triggered, this, &Organiser::exportSubscriptions);
  connect(mnuCut_, &QAction::triggered, this, &Organiser::cutItem);
  connect(mnuPaste_, &QAction::triggered, this, &Organiser::pasteItem);
  // The link is looked up when the entry is triggered, from the news focused at that moment.
  connect(mnuOpenInBrowser_, &QAction::triggered, this,
          [this] { openInBrowser(QString::fromStdString(linkOf(host_.focusedNews()))); });
  connect(mnuCopyLink_, &QAction::triggered, this,
          [this] { copyLink(QString::fromStdString(linkOf(host_.focusedNews()))); });
  connect(projectMenu, &QMenu::aboutToShow, this, &Organiser::updateMenus);

  // The reading pane's own menu.
  mnuPane_ = new QMenu(window);
  mnuPaneOpen_ = mnuPane_->addAction(mnuOpenInBrowser_->text());
  mnuPaneCopy_ = mnuPane_->addAction(mnuCopyLink_->text());
  mnuPane_->addSeparator();
  mnuPane_->addAction(pane_->pageAction(QWebEnginePage::Copy));
  mnuPane_->addAction(pane_->pageAction(QWebEnginePage::SelectAll));
  connect(mnuPaneOpen_, &QAction::triggered, this, [this] { openInBrowser(paneLink_.toString()); });
  connect(mnuPaneCopy_, &QAction::triggered, this, [this] { copyLink(paneLink_.toString()); });
  pane_->setContextMenuPolicy(Qt::CustomContextMenu);
  // paneMenu always runs so paneLink_ and the entries' enabled states are set; menusPopUp_ only
  // decides whether the menu is shown. Without a context request, the empty link makes paneMenu
  // fall back to the page shown.
  connect(pane_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QWebEngineContextMenuRequest* request = pane_->lastContextMenuRequest();
    QMenu* menu = paneMenu(request ? request->linkUrl() : QUrl());
    if (menusPopUp_) menu->popup(pane_->mapToGlobal(pos));
  });

  // A drop is carried out once the drag has ended.
  connect(tree_, &ProjectTree::nodeDropped, this,
          [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPlace place) {
            // The keys are taken now, while the nodes exist, and the move runs from the event loop
            // once the drag has returned.
            QTimer::singleShot(
                0, this,
                [this, key = ProjectTree::keyOf(dragged), targetKey = ProjectTree::keyOf(target),
                 place] { moveItem(key, targetKey, place); });
          });
}

QString Organiser::text(int id, const char* builtIn) const {
  // Looks the text up by id in the frmMain section, with builtIn as the fallback.
  return QString::fromStdString(objLanguage().searchItem("frmMain", id, builtIn));
}

QAction* Organiser::menuEntry(std::string_view name) const {
  // A fixed table, so any name not listed gives nullptr.
  const std::pair<std::string_view, QAction*> entries[] = {{"mnuImport", mnuImport_},
                                                           {"mnuExport", mnuExport_},
                                                           {"mnuCut", mnuCut_},
                                                           {"mnuPaste", mnuPaste_},
                                                           {"mnuOpenInBrowser", mnuOpenInBrowser_},
                                                           {"mnuCopyLink", mnuCopyLink_}};
  for (const auto& [n, action] : entries)
    if (n == name) return action;
  return nullptr;
}

void Organiser::loadTexts() {
  // Each entry's current text is the fallback, so an id missing from the language keeps the text
  // already shown.
  const std::pair<QAction*, int> entries[] = {{mnuImport_, 48},        {mnuExport_, 49},
                                              {mnuCut_, 54},           {mnuPaste_, 55},
                                              {mnuOpenInBrowser_, 57}, {mnuCopyLink_, 58}};
  for (const auto& [action, id] : entries)
    action->setText(QString::fromStdString(
        objLanguage().searchItem("frmMain", id, action->text().toStdString())));
  // The copies in the New menu and the pane's menu follow their translated originals.
  newImport_->setText(mnuImport_->text());
  newExport_->setText(mnuExport_->text());
  mnuPaneOpen_->setText(mnuOpenInBrowser_->text());
  mnuPaneCopy_->setText(mnuCopyLink_->text());
}

void Organiser::updateMenus() {
  // Import and export show only while the tree has the focus and are disabled while either job
  // runs; the New menu's copies always show and are only disabled.
  const bool tree = host_.treeHasFocus();
  for (QAction* action : {mnuImport_, mnuExport_}) {
    action->setVisible(tree);
    action->setEnabled(!pending());
  }
  newImport_->setEnabled(!pending());
  newExport_->setEnabled(!pending());
  // Cut needs a selected node that is not fixed; Paste shows only while a key is cut.
  mnuCut_->setVisible(tree && tree_->selectedNode() &&
                      !ProjectTree::isFixed(tree_->selectedNode()));
  mnuPaste_->setVisible(tree && !cutKey_.empty());
  // With the tree focused no link is offered; otherwise Open shows only for an http or https link
  // and Copy for any non-empty one.
  const QString link = tree ? QString() : QString::fromStdString(linkOf(host_.focusedNews()));
  mnuOpenInBrowser_->setVisible(isWebAddress(QUrl(link)));
  mnuCopyLink_->setVisible(!link.isEmpty());
}

// --- Subscriptions in -----------------------------------------------------------

void Organiser::importSubscriptions() {
  clsProject* project = host_.organisedProject();
  // No project, or a job already running, does nothing; this also stops a second import started
  // from the New menu.
  if (!project || pending()) return;
  std::string folderKey;
  // The target is the selected item only when it is a folder; a selected channel or web page, or
  // no selection, imports at the top level.
  if (QTreeWidgetItem* node = tree_->selectedNode())
    if (clsItem* item = project->objColItems.Search(ProjectTree::keyOf(node));
        item && item->intType == kFolder)
      folderKey = item->strKey;
  const QString file =
      fileChooser_(false, captionOf(mnuImport_),
                   text(50, "Listas de suscripciones OPML (*.opml *.xml);;Todos los archivos (*)"));
  if (file.isEmpty()) return;
  // Set before the job starts so that updateMenus disables import and export meanwhile.
  importing_ = true;
  updateMenus();
  // A list of many thousand subscriptions takes a while to read.
  auto* job = new QFutureWatcher<OpmlDocument>(this);
  // folderKey and file are captured by value because this function returns before the read ends;
  // the watcher is deleted later, after its result has been read in this slot.
  connect(job, &QFutureWatcher<OpmlDocument>::finished, this, [this, job, folderKey, file] {
    job->deleteLater();
    importing_ = false;
    updateMenus();
    finishImport(folderKey, file, job->result());
  });
  job->setFuture(
      QtConcurrent::run(workerPool(), [path = file.toStdString()] { return readOpmlFile(path); }));
}

void Organiser::finishImport(const std::string& folderKey, const QString& file,
                             const OpmlDocument& opml) {
  clsProject* project = host_.organisedProject();
  if (!project) return;  // the window is closing
  colLanguage& lang = objLanguage();
  // A failed read reports the file and the reason and imports nothing.
  if (!opml.status) {
    host_.tell(QString::fromStdString(
        lang.searchItemValue("frmMain", 52, "No se puede importar %1: %2",
                             {file.toStdString(), describeFailure(opml.status)})));
    return;
  }
  // The folder may have gone while the file was read: then the top level.
  std::string firstLocal;
  // The question is asked only when at least one outline is a local file, naming the first as an
  // example; with none, local files are not subscribed.
  const int local = countLocalFiles(opml.outlines, &firstLocal);
  const bool localFiles =
      local > 0 &&
      host_.ask(QString::fromStdString(lang.searchItemValue(
          "frmMain", 61,
          "%1 de las suscripciones de este archivo son archivos de este ordenador (como %2), no "
          "direcciones web. ¿Suscribirse también a ellos?",
          {std::to_string(local), shownAddress(firstLocal)})));
  const OpmlImportReport report = importOpml(*project, folderKey, opml.outlines, localFiles);
  // The project is saved and the host told only when something was added, and then once for the
  // whole import.
  if (!report.added.empty()) {
    host_.saveProject();
    host_.imported(report);
  }
  // One and many are separate texts: languages make their plurals differently.
  auto counted = [&lang](std::size_t n, int one, const char* oneText, const char* manyText) {
    // For example 3 channels uses id 66 with "%1 canales", giving "3 canales"; 0 also takes the
    // many form.
    return n == 1 ? lang.searchItem("frmMain", one, oneText)
                  : lang.searchItemValue("frmMain", one + 1, manyText, {std::to_string(n)});
  };
  // For example "Importados: 2 canales, 1 página web y 0 carpetas. Omitidos: 4."
  std::string summary = lang.searchItemValue(
      "frmMain", 71, "Importados: %1, %2 y %3. Omitidos: %4.",
      {counted(report.countAdded(kChannel), 65, "1 canal", "%1 canales"),
       counted(report.countAdded(kWebPage), 67, "1 página web", "%1 páginas web"),
       counted(report.countAdded(kFolder), 69, "1 carpeta", "%1 carpetas"),
       std::to_string(report.skipped.size())});
  // Lists each of at most kSkippedShown (15) skipped outlines with its title, its address when it
  // has one, and the reason; 20 skipped lists 15 and then adds "... y 5 más".
  for (size_t i = 0; i < report.skipped.size() && i < kSkippedShown; ++i) {
    const OpmlImported& s = report.skipped[i];
    // Appended piece by piece: gcc 12 at -O2 misreads "\n" + string (bug 105329).
    summary += '\n';
    summary += s.title;
    if (!s.address.empty()) summary += " (" + shownAddress(s.address) + ")";
    summary += ": " + describeSkip(s.skipped);
  }
  if (report.skipped.size() > kSkippedShown)
    summary += '\n' + lang.searchItemValue("frmMain", 59, "... y %1 más",
                                           {std::to_string(report.skipped.size() - kSkippedShown)});
  host_.tell(QString::fromStdString(summary));
}

// --- Subscriptions out ------------------------------------------------------------

void Organiser::exportSubscriptions() {
  clsProject* project = host_.organisedProject();
  // The same guards as import: no project, or a job already running, does nothing.
  if (!project || pending()) return;
  QString file =
      fileChooser_(true, captionOf(mnuExport_),
                   text(50, "Listas de suscripciones OPML (*.opml *.xml);;Todos los archivos (*)"));
  if (file.isEmpty()) return;
  // A name without a suffix gets .opml, so "subs" becomes "subs.opml"; a name with any suffix is
  // kept as given.
  if (QFileInfo(file).suffix().isEmpty()) file += ".opml";
  // The worker gets a copy of the tree and reads only the cache files' heads.
  std::vector<std::string> cacheFiles;
  // The outlines and the cache file list are built here from the project and moved into the
  // worker, so the worker never touches the project.
  std::vector<OpmlOutline> outlines = outlinesOf(project->objColItems, &cacheFiles);
  exporting_ = true;
  updateMenus();
  auto* job = new QFutureWatcher<Status>(this);
  // Success goes to the status bar; failure becomes a message the user confirms.
  connect(job, &QFutureWatcher<Status>::finished, this, [this, job, file] {
    job->deleteLater();
    exporting_ = false;
    updateMenus();
    const Status written = job->result();
    if (written)
      host_.showStatus(QString::fromStdString(objLanguage().searchItemValue(
          "frmMain", 53, "Suscripciones exportadas a %1", {file.toStdString()})));
    else
      host_.tell(QString::fromStdString(describeFailure(written)));
  });
  job->setFuture(QtConcurrent::run(workerPool(), writeExport, std::move(outlines),
                                   std::move(cacheFiles), file.toStdString()));
}

// --- Moving items ------------------------------------------------------------------

clsProject::MoveOutcome Organiser::moveItem(const std::string& key, const std::string& targetKey,
                                            DropPlace place) {
  clsProject* project = host_.organisedProject();
  QTreeWidgetItem* node = tree_->nodeByKey(key);
  QTreeWidgetItem* target = targetKey.empty() ? nullptr : tree_->nodeByKey(targetKey);
  // Refused with noItem when there is no project, when the dragged node is gone, or when a target
  // key was given but its node is gone; an empty target key means the end of the top level.
  if (!project || !node || (!targetKey.empty() && !target)) return clsProject::MoveOutcome::noItem;
  const clsItem* targetItem = target ? project->objColItems.Search(targetKey) : nullptr;
  if (place == DropPlace::Into && targetItem && targetItem->intType != kFolder)
    place = DropPlace::Below;         // beside a channel or web page, never into it
  QTreeWidgetItem* parent = nullptr;  // the folder's node; none for the top level
  QTreeWidgetItem* before = nullptr;  // none: at the end
  if (target && place == DropPlace::Into) {
    parent = target;
  } else if (target) {
    parent = target->parent();
    // before is the sibling at the target's position for Above, or just after it for Below; past
    // the last child, child() and topLevelItem() give nullptr, which means the end. For example a
    // target at index 2 with Below inserts before the node at index 3.
    const int at = parent ? parent->indexOfChild(target) : tree_->indexOfTopLevelItem(target);
    const int next = place == DropPlace::Above ? at : at + 1;
    before = parent ? parent->child(next) : tree_->topLevelItem(next);
  }
  // The old folder is read before the move, because the node's parent changes.
  const std::string oldFolder = ProjectTree::keyOf(node->parent());
  const clsProject::MoveOutcome outcome =
      project->moveItem(key, ProjectTree::keyOf(parent), ProjectTree::keyOf(before));
  if (outcome == clsProject::MoveOutcome::intoItself)
    host_.tell(text(56, "Una carpeta no se puede mover dentro de sí misma ni de sus subcarpetas"));
  if (outcome != clsProject::MoveOutcome::moved) return outcome;
  // Saved first, then the node moved in the tree, then the host told the old and new folder keys.
  host_.saveProject();
  tree_->moveNode(node, parent, before);
  host_.itemMoved(oldFolder, ProjectTree::keyOf(parent));
  return outcome;
}

void Organiser::cutItem() {
  QTreeWidgetItem* node = tree_->selectedNode();
  if (!node || ProjectTree::isFixed(node)) return;
  // The previous cut key's mark is removed before the new one is marked, so only one node at a
  // time shows as cut.
  tree_->markCut(cutKey_, false);
  cutKey_ = ProjectTree::keyOf(node);
  tree_->markCut(cutKey_, true);
}

void Organiser::pasteItem() {
  if (cutKey_.empty()) return;
  if (!tree_->nodeByKey(cutKey_)) {  // deleted since
    cutKey_.clear();
    return;
  }
  std::string targetKey;
  DropPlace place = DropPlace::Into;
  // No selection, or a fixed node, pastes at the end of the top level; a selected channel or web
  // page pastes below it; a selected folder pastes into it.
  if (QTreeWidgetItem* node = tree_->selectedNode(); node && !ProjectTree::isFixed(node)) {
    targetKey = ProjectTree::keyOf(node);
    clsProject* project = host_.organisedProject();
    const clsItem* item = project ? project->objColItems.Search(targetKey) : nullptr;
    if (item && item->intType != kFolder) place = DropPlace::Below;
  }
  // A move refused as into itself keeps the cut so the user can paste somewhere else; any other
  // outcome, noItem included, clears it.
  if (moveItem(cutKey_, targetKey, place) == clsProject::MoveOutcome::intoItself) return;
  tree_->markCut(cutKey_, false);
  cutKey_.clear();
}

bool Organiser::onTreeKey(QKeyEvent* event) {
  // Returning true tells the caller the key was handled and should not go on.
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

std::string Organiser::linkOf(const std::string& key) const {
  clsProject* project = host_.organisedProject();
  // News keys give the item's URL with blanks trimmed; other keys give a URL only for web page
  // items, and folders, channels and unknown keys give "".
  if (!project || key.empty()) return {};
  if (isNewsKey(key)) return std::string(trimBlanks(project->getURL(key)));
  const clsItem* item = project->objColItems.Search(key);
  return item && item->intType == kWebPage ? item->strURL : std::string();
}

bool Organiser::openInBrowser(const QString& address) {
  // StrictMode parsing makes a malformed address invalid, so isWebAddress refuses it along with
  // any scheme other than http or https.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!isWebAddress(url)) return false;
  // A configured browser command takes the place of the desktop default; if either fails, the
  // status bar shows the address as given.
  if (browserCommand_.isEmpty() ? externalBrowser_(url) : runBrowserCommand(browserCommand_, url))
    return true;
  host_.showStatus(QString::fromStdString(objLanguage().searchItemValue(
      "frmMain", 60, "No se puede abrir %1 en el navegador", {address.toStdString()})));
  return false;
}

void Organiser::copyLink(const QString& address) {
  // A blank address leaves the clipboard as it is; any other is copied trimmed.
  if (!address.trimmed().isEmpty()) QGuiApplication::clipboard()->setText(address.trimmed());
}

QMenu* Organiser::paneMenu(const QUrl& link) {
  // Off a link, the page shown: a news item's or web page's own address.
  paneLink_ = link.isEmpty() ? pane_->url() : link;
  // Only web and mailto addresses are kept; anything else, such as the pane's own scheme, is
  // cleared so neither entry acts on it. A mailto link can be copied, but Open stays disabled for
  // it.
  const QString scheme = paneLink_.scheme().toLower();
  if (!isWebAddress(paneLink_) && scheme != "mailto") paneLink_.clear();
  mnuPaneOpen_->setEnabled(isWebAddress(paneLink_));
  mnuPaneCopy_->setEnabled(!paneLink_.isEmpty());
  return mnuPane_;
}

}  // namespace zp
