#pragma once
// The window's menu bar and the tray's menu, built from one table of commands:
// each with its catalogue text, its keys, the menu it sits in and where its
// keys act. The window hands in what each command does and when it applies;
// the same table gives the entries of the context menus their keys, so every
// key is written down once.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>
#include <map>
#include <span>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace zp {

enum class Command {
  NewChannel,
  NewFolder,
  NewWebPage,
  ImportSubscriptions,
  ExportSubscriptions,
  Quit,
  Rename,
  Properties,
  Delete,
  Cut,
  Paste,
  CopyLink,
  Settings,
  Search,
  SearchEverything,
  SaveSearch,
  OnlyNew,
  NextNews,
  PreviousNews,
  NextNewNews,
  FirstNews,
  LastNews,
  RefreshSelected,
  RefreshAll,
  MarkAllRead,
  ToggleRead,
  Star,
  OpenArticle,
  OpenInBrowser,
  Help,
  About,
  ContextMenu,
  ShowHide,
  MarkEverythingRead,
};

enum class MenuTitle { None, File, Edit, View, Go, Channel, Help };

// Where a command's keys act: anywhere in the window (a shortcut), or only
// as a key pressed in a part (plain keys, which the filter field and the
// fields of a web page must still receive as typing; see takeKey).
enum class KeyScope { Window, TreeAndList, Tree, List };

struct CommandEntry {
  Command command;
  MenuTitle menu;
  bool separatorBefore;
  const char* section;  // catalogue address of the entry's text
  int id;
  const char* builtIn;
  const char* keys;  // portable key text, alternatives after "; " ("": none)
  KeyScope scope;
  int trayPlace;  // 1.. its place in the tray's menu; 0: not there
  bool checkable = false;
};

std::span<const CommandEntry> commandTable();
const CommandEntry& commandEntry(Command command);
// The command's keys, the first one the menus show.
QList<QKeySequence> commandKeys(Command command);

class WindowMenus : public QObject {
  Q_OBJECT
 public:
  // window takes the keys of scope Window as shortcuts.
  explicit WindowMenus(QWidget* window);

  QMenuBar* menuBar() const { return menuBar_; }
  QMenu* trayMenu() const { return trayMenu_; }
  QMenu* menu(MenuTitle title) const;
  QAction* action(Command command) const { return actions_.at(command); }

  // What a command does, and whether it applies now (none: always).
  void setHandler(Command command, std::function<void()> run, std::function<bool()> applies = {});
  // A checkable command's state as it is now.
  void setChecked(Command command, std::function<bool()> checked);
  // Enables each command as it applies now; a menu runs it as it opens.
  void updateEnabled();
  // A key pressed in the tree or the list (part: KeyScope::Tree or List):
  // runs the command it stands for there, when the command applies now.
  bool takeKey(const QKeyEvent& event, KeyScope part);
  // The table's keys shown on an entry of a context menu. They act there only
  // while that menu is open: the window's own entry takes them otherwise.
  static void showKeys(QAction* entry, Command command);
  void loadTexts();

 private:
  struct Behaviour {
    std::function<void()> run;
    std::function<bool()> applies;
    std::function<bool()> checked;
  };

  QMenuBar* menuBar_;
  QMenu* trayMenu_;
  std::map<MenuTitle, QMenu*> menus_;
  std::map<Command, QAction*> actions_;
  std::map<Command, Behaviour> behaviours_;
};

}  // namespace zp
