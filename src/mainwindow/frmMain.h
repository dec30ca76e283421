#pragma once
// The main window: the project tree, the news list, the reading pane, the
// toolbar, the header and the status line, the 45-second walk and the tray.
// It lays the controls out, builds the parts that carry the behaviour
// (ProjectTree, ChannelNodes, SiteIcons, Reading, NewsFilterBar, Organiser,
// WindowRefresh, WindowRecall, NewsAnnouncer) and wires them; its own code is split by
// concern over the frmMain*.cpp files.
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/newslist/NewsPictures.h"
#include "mainwindow/NewsAnnouncer.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/Reading.h"
#include "project/ChannelRefresh.h"
#include "project/Opml.h"
#include "project/Settings.h"
#include "project/clsProject.h"

class QKeyEvent;
class QLabel;
class QMenu;
class QAction;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidgetItem;

namespace zp {

class InfoHeader;
class PropertyDialog;
class ListMultiple;
class NewsFilterBar;
class ReadingPane;
class SpliterHorizontal;
class SpliterVertical;
class clsSysTray;
class FocusFrame;
class WindowMenus;
class ChannelNodes;
class ChannelViews;
class SmartFolderNodes;
class SavedSearchNodes;
class WindowSearch;
struct SearchHit;
class SettingsDialog;
class RowThumbnails;
class SiteIcons;
class WindowRecall;
class WindowRefresh;
class WindowSchedule;
struct ChannelsMarkedRead;

class frmMain : public QWidget, private OrganiseHost, private ReadingHost, private AnnounceHost {
  Q_OBJECT
 public:
  // Answers a message box: the text, whether it is a Yes/No question; true
  // for Yes (and for OK). Tests replace the default, which shows a QMessageBox.
  using MessageBox = std::function<bool(const QString& text, bool yesNo)>;
  // Shows a modal dialog and returns when it has closed. Tests replace the
  // default, which runs the dialog's event loop.
  using DialogRunner = std::function<void(PropertyDialog& dialog)>;
  // Asks the user to choose one of choices; the index chosen, -1 when the
  // question was closed. Tests replace the default, a QMessageBox.
  using Chooser = std::function<int(const QString& text, const QStringList& choices)>;
  using DropPlace = ::zp::DropPlace;

  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // --- Start-up and shutdown -------------------------------------------------
  void initApplication();
  // The folder cannot be written (before initApplication): the news kept
  // can be read; refreshing and changes say that nothing can be kept.
  void setReadOnly();
  bool readOnly() const { return readOnly_; }
  void closeApplication();
  // Shows the window in front, from the tray or minimised as it may be.
  void bringToFront();
  // The 45-second walk runs, or not (only start-up and shutdown switch it).
  void enableRefresh(bool enabled);
  void loadLanguage(const std::string& path);
  void loadProject();
  // Data/settings.json: read at start; an unreadable file gives the defaults
  // and says so.
  void loadSettings(const SettingsRead& read);
  // Whether the settings ask the window to start in the tray.
  bool startsHidden() const;
  // The settings dialog, or the open one brought forward.
  void openSettings();
  // Stores the settings and puts them into effect at once.
  void changeSettings(const Settings& chosen);
  // A message that waits for nothing: shown over the window until closed.
  void notice(const QString& text);
  void saveProject() override;
  void showStatus(const QString& text) override;

  // --- Project tree ----------------------------------------------------------
  void loadTree();
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const std::string& key, const QString& text,
                           int picture);
  void addItemNodes(QTreeWidgetItem* parent, const colItems& items);
  // The node of one item (with its subtree) as the last child of parent.
  void addItemNode(QTreeWidgetItem* parent, const clsItem& item,
                   std::vector<ChannelParticulars>& uncounted);
  void setFocusState(int state);

  // --- News list and reading pane (Reading) ----------------------------------
  void showItem(const std::string& key, const QString& caption);
  void showPage(const std::string& key, const QString& caption);
  Reading* reading() const { return reading_; }
  void deleteNews(const std::string& key);

  // --- Editing commands ------------------------------------------------------
  void newFolder();
  void newRSS();
  // The new-channel dialog opened with an address given from outside.
  void newChannelAt(const std::string& address);
  void newPageWeb();
  void modifyItem();
  void deleteItem();
  bool editFolder(clsItem& item);
  bool editRSS(clsItem& item);
  bool editPageWeb(clsItem& item);
  // Toolbar buttons by index 1 to 8 and the entries 1 to 3 of button 1.
  void onToolbarButton(int index);
  void onToolbarMenu(int entry);

  // --- Reading: read state in bulk, search and order (frmMainReading.cpp) ----
  // Marks read every news of the channel, or of every channel below the
  // folder, under key. The list and the counts follow at once; the cache
  // files are written on a worker thread.
  void markAllRead(const std::string& key);
  // The same for the tree's selected node while the tree has the focus,
  // otherwise for the item shown (Ctrl+Shift+A and the menus).
  void markAllReadHere();
  // Makes a read news item new again.
  void markNewsUnread(const std::string& newsKey);
  // Whether the files of a mark in bulk are still being written.
  bool markingInBulk() const { return bulkMarks_ > 0; }
  // The filter field, "only new" and the order over the list.
  NewsFilterBar* filterBar() const { return filterBar_; }

  // --- Keyboard (frmMainKeyboard.cpp) -----------------------------------------
  // Shows the next new news after the selected row, else from the top of the
  // list, else in the next channel of the tree that has new news.
  void showNextNewNews();

  // --- Organising: subscriptions in and out, moving items, links to the
  // --- outside (Organiser; the window's side in frmMainOrganise.cpp) ----------
  Organiser* organiser() const { return organiser_; }

  // --- The window's memory (frmMainMemory.cpp) ---------------------------------
  // Place, size, maximised state and dividers as the last run left them; runs
  // once, before the window shows if the caller likes.
  void restoreWindowPlacement();
  // Writes the place, the dividers, the expanded folders and the item shown.
  void saveWindowMemory();

  // --- Refresh now (frmMainRefreshAll.cpp) ---------------------------------------
  // F5: the selected channel, or every channel of the selected folder.
  void refreshSelected();
  // Ctrl+F5, the toolbar button and the menu entry: every channel; while a
  // refresh runs, the button stops it (as Esc does).
  void refreshAll();
  // Every channel, joining a run under way rather than stopping it (asked
  // from outside: the command line).
  void refreshEveryChannel();
  // At start-up: the channels that were never fetched, without a pop-up.
  void fetchNeverFetchedChannels();

  // --- Retention (frmMainRetention.cpp) --------------------------------------
  // The settings' limits, for every merge from now on (at start and whenever
  // the settings change).
  void applyRetentionSettings(const Settings& settings);
  // At start-up, once: every channel's cache file thinned on a worker.
  void trimChannelsAtStart();
  // The refresh engine's window side: what runs, its progress.
  WindowRefresh* refresh() const { return refresh_; }
  QAction* refreshAllAction() const { return actRefreshAll_; }
  QAction* refreshNowAction() const { return actRefreshNow_; }
  // Transfer limits for the refreshes started afterwards; for tests.
  void setRefreshLimits(const TransferLimits& limits);
  // How the tree shows channels: counts, last outcomes, pictures.
  ChannelNodes* channelNodes() const { return channelNodes_; }
  SmartFolderNodes* smartFolderNodes() const { return smartNodes_; }

  // --- Search (frmMainSearch.cpp) ---------------------------------------------
  // The search index, its searches and the saved searches in the tree.
  WindowSearch* search() const { return search_; }
  SavedSearchNodes* savedSearches() const { return savedSearches_; }
  // Keeps the field's search (named by its words) as a saved search.
  void saveSearch();
  // The saved search's menu: rename and delete; its action for tests.
  QMenu* savedSearchMenu() const { return mnuSavedSearch_; }
  // The status line's text (showStatus says the same).
  void setStatusText(const QString& text);

  // --- Menu bar, keys, help (frmMainMenus.cpp) ------------------------------------
  WindowMenus* menus() const { return menus_; }
  FocusFrame* focusFrame() const { return focusFrame_; }
  // F2: the selected node's title edited in place in the tree.
  void renameSelected();
  // M: the current news read, or new again.
  void toggleRead();
  // N and P: the next or previous row of the list (step 1 or -1).
  void stepNews(int step);
  // Shift+F10 and the Menu key: the focused part's menu at its current item.
  void openFocusedMenu();
  // F1: the help on reading in the pane.
  void showHelp();
  void showAbout();
  // The tray's "show or hide".
  void toggleShown();
  // The row the reading commands act on: the selected one, else the one last
  // pressed; "" for none.
  std::string currentNewsKey() const;
  // --- Announcing news (frmMainAnnounce.cpp) ------------------------------------
  // The pop-up or the desktop's notifications; a settings dialog sets its
  // mode and length, which take effect at once.
  NewsAnnouncer* announcer() const { return announcer_; }

  // --- Refresh, layout, texts, pictures -----------------------------------------
  // One tick of the walk: every channel due is handed to the refresh engine.
  void refreshNextChannel();
  // When each channel is due; its clock, for tests.
  WindowSchedule* schedule() const { return schedule_; }
  // The user's refresh interval, applied at once (the settings dialog).
  void setRefreshMinutes(int minutes);
  QLabel* scheduleLabel() const { return lblSchedule_; }
  void showAlert(const QString& message);
  void layoutWindow();
  void loadTexts();
  void loadImages();
  void loadButtons();

  // --- Access for the tests and the tray ----------------------------------------
  clsProject* project() const { return project_.get(); }
  ProjectTree* tree() const { return trvProjects_; }
  ListMultiple* newsList() const { return lsmRSS_; }
  ReadingPane* readingPane() const { return brwRSS_; }
  InfoHeader* header() const { return lblHeader_; }
  QLabel* statusLabel() const { return lblStatus_; }
  QTimer* refreshTimer() const { return tmrMergeRSS_; }
  QAction* toolbarButton(int index) const { return buttons_.at(static_cast<size_t>(index)); }
  QMenu* projectMenu() const { return mnuProject_; }
  QAction* projectMenuEntry(const char* name) const;
  SpliterVertical* verticalSplitter() const { return splVertical_; }
  SpliterHorizontal* horizontalSplitter() const { return splHorizontal_; }
  clsSysTray* sysTray() const { return objSysTray_.get(); }
  SiteIcons* siteIcons() const { return siteIcons_; }
  RowThumbnails* rowThumbnails() const { return rowThumbnails_; }
  int focusState() const { return intFocus_; }
  const std::string& currentNews() const { return strCurrentNews_; }
  void setMessageBox(MessageBox box) { messageBox_ = std::move(box); }
  void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }
  void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Whether the channel dialog looks at a new address before it closes; for
  // tests whose addresses lead nowhere.
  void setAddressChecks(bool on) { addressChecks_ = on; }
  // Whether the popup menus would be shown; tests read what they offer.
  void setMenusPopUp(bool popUp) {
    menusPopUp_ = popUp;
    organiser_->setMenusPopUp(popUp);
  }

 signals:
  // The process should end (the shutdown sequence has run).
  void applicationClosed();
  // The project file was written.
  void projectSaved();
  // The user asked for the settings (Ctrl+, and the menus).
  void settingsRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildToolbar();
  void buildMenus();
  void buildWindowMenus();
  void setCommandHandlers();
  // What Delete, Enter and the links act on, by the part that has the focus.
  void deleteHere();
  void openHere();
  std::string linkHere() const;
  // Whether the tree's selected node is a project item (not a smart folder).
  bool editableNodeSelected() const;
  // A node's item was edited: the project is saved and the view follows.
  void showEdited(QTreeWidgetItem* node, clsItem& item);
  void onNodeRenamed(const std::string& key, const QString& text);
  void connectEvents();
  bool message(const QString& text, bool yesNo = false);
  // Puts the settings held into effect in every part.
  void applySettings();
  // The project file exists but did not load: the user chooses between the
  // last good copy, an empty project (the file moved aside) and quitting.
  void chooseAfterFailedLoad(const Status& why);
  QString text(int id, const char* builtIn) const;
  // The catalogue's frmMain entry with %1 filled.
  QString objLanguageText(int id, const char* builtIn, const std::string& value) const;
  QIcon picture(int index) const;
  // The side of the tree's pictures in the icon set in use.
  int pictureSize() const { return iconSet_ == 1 ? 16 : 32; }
  bool runDialog(PropertyDialog& dialog);
  template <class Dialog>
  bool editAddressItem(clsItem& item);
  bool editItem(clsItem& item);
  void addItem(int type, const std::string& address = {});
  void onTreeRightButton(const QPoint& pos);
  void onNewsClick(const std::string& key);
  void onNewsMouseDown(const std::string& key, int button);
  void onNewsKeyDown(const std::string& key, int keyCode);
  void onTrayDblClick(int button);
  void onTrayMouseDown(int button);
  void onTrayMouseUp(int button);
  // Refresh now.
  void buildRefreshControls();
  void loadRefreshTexts();
  void onChannelRefreshed(const RefreshOutcome& outcome);
  void onRefreshRunning(bool running);
  // The refresh schedule and its part of the status line.
  void buildScheduleControls();
  void showSchedule();
  // A channel added without a title takes its feed's (given, else the one of
  // its loaded document, else its address); the project is saved.
  void takeFeedTitle(clsItem& channel, std::string feedTitle = {});
  // Reading (frmMainReading.cpp).
  void buildReadingControls();
  void loadReadingTexts();
  void updateReadingMenus();
  // The worker's marks are in the files: the view follows them, and says
  // why when some could not be stored.
  // only, when given, chose the news marked (a smart folder's).
  void onBulkMarkDone(const std::set<std::string>& channelKeys, const ChannelsMarkedRead& marked,
                      const std::function<bool(const clsRSSItem&)>& only);
  // The item shown is gone: the list, header and pane are emptied.
  void clearShownItem();
  // Search (frmMainSearch.cpp).
  void buildSearchControls();
  void loadSearchTexts();
  // Opens and syncs the index of the project just loaded, on a worker.
  void startSearchIndex();
  // The field's query (or the saved search shown) asked of the index, or the
  // item's own list back when there is no query any more.
  void runSearch();
  void showFoundNews(const std::vector<SearchHit>& hits);
  bool isFoundList(const std::string& key) const override;
  void listFoundNews(const std::string& key) override;
  SearchQuery foundQuery() const override;
  void renameSavedSearch();
  void deleteSavedSearch();
  // Keyboard (frmMainKeyboard.cpp).
  void connectKeyboard();
  bool onNewsListKey(QKeyEvent* event);
  bool onFilterKey(QKeyEvent* event);
  void moveNewsSelection(int index);
  bool selectFirstNewRow(int from, int to);
  // Organising (frmMainOrganise.cpp): what the organiser asks of the window.
  void buildOrganiseControls();
  clsProject* organisedProject() override;
  void tell(const QString& text) override { message(text); }
  bool ask(const QString& question) override { return message(question, true); }
  void imported(const OpmlImportReport& report) override;
  void itemMoved(const std::string& fromFolder, const std::string& toFolder) override;
  std::string focusedNews() const override { return strCurrentNews_; }
  bool treeHasFocus() const override { return intFocus_ == 0; }
  // Reading (frmMainReading.cpp): what the reading side asks of the window.
  clsProject* readProject() override { return organisedProject(); }
  void fetchNow(const ChannelParticulars& channel) override;
  void newsMarkedRead() override;
  void newsStarred() override;
  // Whether the list under listKey (a folder or smart folder) holds the
  // channel's news.
  bool listsChannel(const std::string& listKey, const std::string& channelKey) const;
  Status lastOutcome(const std::string& key) const override;
  void navigationChanged(int selected, int last) override;
  void addImportedNodes(const OpmlImportReport& report);
  // Announcing (frmMainAnnounce.cpp): what the announcer asks of the window.
  void buildAnnouncer();
  std::string announcedChannelTitle(const std::string& channelKey) const override;
  void showAnnouncedNews(const AnnouncedNews& news) override;
  void markAnnouncedRead(const std::vector<AnnouncedNews>& news) override;
  // Marks read what only chooses (every news when none) of the channels: the
  // documents and counts here at once, the files on a worker; rowsRead shows
  // the list's rows read (given the channels' keys), done follows the files.
  void markRead(const std::vector<clsItem*>& channels,
                const std::function<bool(const clsRSSItem&)>& only,
                const std::function<void(const std::set<std::string>&)>& rowsRead,
                const std::function<void()>& done = nullptr);
  // Memory (frmMainMemory.cpp).
  WindowRecall& recall();
  double twipsX() const;
  double twipsY() const;

  std::unique_ptr<clsProject> project_;
  int iconSet_ = 0;
  int intFocus_ = 0;
  std::string strCurrentNews_;
  bool closing_ = false;
  bool menusPopUp_ = true;

  QToolBar* tlbMain_ = nullptr;
  QToolButton* newButton_ = nullptr;
  std::array<QAction*, 9> buttons_{};     // 1-based; 4 is the separator
  std::array<QAction*, 4> newEntries_{};  // 1-based
  InfoHeader* lblHeader_ = nullptr;
  SpliterVertical* splVertical_ = nullptr;
  SpliterHorizontal* splHorizontal_ = nullptr;
  ProjectTree* trvProjects_ = nullptr;
  ListMultiple* lsmRSS_ = nullptr;
  ReadingPane* brwRSS_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QTimer* tmrMergeRSS_ = nullptr;
  QMenu* mnuProject_ = nullptr;
  QMenu* mnuProjectNew_ = nullptr;
  QAction* mnuProjectNewAction_ = nullptr;
  QAction* mnuEditNewFolder_ = nullptr;
  QAction* mnuEditNewRSS_ = nullptr;
  QAction* mnuEditNewPageWeb_ = nullptr;
  QAction* mnuProjectUpdate_ = nullptr;
  QAction* mnuProjectDrop_ = nullptr;
  QMenu* mnuSysTray_ = nullptr;
  QAction* mnuSysTrayExit_ = nullptr;
  std::unique_ptr<clsSysTray> objSysTray_;
  QList<QIcon> imlRSS0_;  // the six design pictures, 32 x 32
  QList<QIcon> imlRSS1_;  // the working copies, 16 x 16
  QList<QIcon> imlButtons_;
  // Refreshes and counts.
  WindowRefresh* refresh_ = nullptr;
  WindowSchedule* schedule_ = nullptr;
  QLabel* lblSchedule_ = nullptr;
  QAction* actRefreshAll_ = nullptr;
  QAction* actRefreshNow_ = nullptr;
  ChannelNodes* channelNodes_ = nullptr;
  SmartFolderNodes* smartNodes_ = nullptr;
  Settings settings_;  // as read at start, and as changed since
  QPointer<SettingsDialog> settingsDialog_;
  SiteIcons* siteIcons_ = nullptr;
  RowThumbnails* rowThumbnails_ = nullptr;
  // Reading.
  NewsFilterBar* filterBar_ = nullptr;
  std::unique_ptr<ChannelViews> channelViews_;
  Reading* reading_ = nullptr;
  QAction* mnuMarkAllRead_ = nullptr;
  QAction* mnuSmartFolders_ = nullptr;
  QAction* mnuMarkUnread_ = nullptr;
  QAction* mnuOpenArticle_ = nullptr;
  QAction* mnuStar_ = nullptr;
  int bulkMarks_ = 0;  // marks in bulk whose files are still being written
  std::unique_ptr<WindowRecall> recall_;
  MessageBox messageBox_;
  DialogRunner dialogRunner_;
  Chooser chooser_;
  // The project file did not load: nothing is saved over it until the user
  // has chosen how to go on.
  bool projectHeld_ = false;
  bool readOnly_ = false;
  QString readOnlyText() const;
  bool addressChecks_ = true;
  Organiser* organiser_ = nullptr;
  NewsAnnouncer* announcer_ = nullptr;
  bool middleClicked_ = false;  // the click after a middle press shows nothing
  WindowMenus* menus_ = nullptr;
  FocusFrame* focusFrame_ = nullptr;
  QAction* mnuRename_ = nullptr;
  // Search.
  WindowSearch* search_ = nullptr;
  SavedSearchNodes* savedSearches_ = nullptr;
  QMenu* mnuSavedSearch_ = nullptr;
  QAction* mnuSavedSearchRename_ = nullptr;
  QAction* mnuSavedSearchDelete_ = nullptr;
  std::string searchedFor_;  // the item whose list the last search was asked for
};

}  // namespace zp
