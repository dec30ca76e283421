#pragma once
// Organising the project: subscriptions in and out as OPML, moving items by
// drag and drop or cut and paste, and links handed to the user's own browser
// or copied. It adds its entries to the window's menus and reaches the window
// only through OrganiseHost.
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>

#include "mainwindow/ProjectTree.h"
#include "project/Opml.h"
#include "project/clsProject.h"

class QAction;
class QKeyEvent;
class QMenu;

namespace zp {

class ReadingPane;

// What organising needs of the window.
class OrganiseHost {
 public:
  virtual ~OrganiseHost() = default;
  // The project open now; nullptr when none is, or the window is closing.
  virtual clsProject* organisedProject() = 0;
  virtual void saveProject() = 0;
  // A message the user answers with OK.
  virtual void tell(const QString& text) = 0;
  // A yes/no question; true for yes.
  virtual bool ask(const QString& question) = 0;
  virtual void showStatus(const QString& text) = 0;
  // Items were imported into the project (and saved): their nodes, counts and
  // first fetches follow.
  virtual void imported(const OpmlImportReport& report) = 0;
  // An item moved out of one folder into another ("": the top level).
  virtual void itemMoved(const std::string& fromFolder, const std::string& toFolder) = 0;
  // The news row or item the menus are fitted to, and whether the tree has the
  // focus (the menus then offer the tree's commands).
  virtual std::string focusedNews() const = 0;
  virtual bool treeHasFocus() const = 0;
};

class Organiser : public QObject {
  Q_OBJECT
 public:
  // Asks for a file to open, or (save) to write; "" when the user cancelled.
  // Tests replace the default, which shows a QFileDialog.
  using FileChooser =
      std::function<QString(bool save, const QString& caption, const QString& filter)>;
  // Hands an http or https address to the user's own browser; false when it
  // could not. Tests replace the default, QDesktopServices::openUrl.
  using ExternalBrowser = std::function<bool(const QUrl& address)>;

  // Adds its entries to the project menu and the New button's menu, and its
  // own menu to the reading pane.
  Organiser(OrganiseHost& host, ProjectTree* tree, ReadingPane* pane, QMenu* projectMenu,
            QMenu* newMenu, QWidget* window);

  // Asks for an OPML file and adds its subscriptions into the selected folder
  // (or the top level): read on a worker thread, then the project is saved
  // once, the new nodes are added at once, and a message says what was added
  // and skipped.
  void importSubscriptions();
  // Asks for a file and writes the project's subscriptions into it as OPML,
  // on a worker thread.
  void exportSubscriptions();
  bool pending() const { return importing_ || exporting_; }
  // Moves the item under key to the place given by a node and where on it
  // (targetKey "": the end of the top level), in the project and the tree,
  // and saves the project once. A folder dropped into itself or below
  // itself is refused with a message.
  clsProject::MoveOutcome moveItem(const std::string& key, const std::string& targetKey,
                                   DropPlace place);
  // Ctrl+X marks the selected node to be moved; Ctrl+V moves it into the
  // selected folder, below the selected channel or web page, or to the end
  // of the top level when nothing is selected.
  void cutItem();
  void pasteItem();
  const std::string& cutKey() const { return cutKey_; }
  // The address a news row or a web page opens in a browser, or "".
  std::string linkOf(const std::string& key) const;
  // Hands an http or https address to the user's browser; other schemes never.
  bool openInBrowser(const QString& address);
  void copyLink(const QString& address);
  // The reading pane's menu for the link under the pointer (empty: the page shown).
  QMenu* paneMenu(const QUrl& link);

  // The tree's keys for cutting and pasting; true when taken.
  bool onTreeKey(QKeyEvent* event);
  void loadTexts();
  void updateMenus();
  // The project menu's entry by name ("mnuImport" ...), or nullptr.
  QAction* menuEntry(std::string_view name) const;

  void setFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
  void setExternalBrowser(ExternalBrowser browser) { externalBrowser_ = std::move(browser); }
  // The user's browser command; empty: the desktop's default browser.
  void setBrowserCommand(const QString& command) { browserCommand_ = command; }
  // Whether the pane's menu would be shown; tests read what it offers.
  void setMenusPopUp(bool popUp) { menusPopUp_ = popUp; }

 private:
  void finishImport(const std::string& folderKey, const QString& file, const OpmlDocument& opml);
  QString text(int id, const char* builtIn) const;

  OrganiseHost& host_;
  ProjectTree* tree_;
  ReadingPane* pane_;
  FileChooser fileChooser_;
  ExternalBrowser externalBrowser_;
  QString browserCommand_;
  bool importing_ = false;
  bool exporting_ = false;
  bool menusPopUp_ = true;
  std::string cutKey_;
  QAction* mnuImport_ = nullptr;
  QAction* mnuExport_ = nullptr;
  QAction* newImport_ = nullptr;  // the New button's menu
  QAction* newExport_ = nullptr;
  QAction* mnuCut_ = nullptr;
  QAction* mnuPaste_ = nullptr;
  QAction* mnuOpenInBrowser_ = nullptr;
  QAction* mnuCopyLink_ = nullptr;
  QMenu* mnuPane_ = nullptr;
  QAction* mnuPaneOpen_ = nullptr;
  QAction* mnuPaneCopy_ = nullptr;
  QUrl paneLink_;
};

}  // namespace zp
