/*
 * Builds the menu bar, the tray's menu and one QAction per row of kCommands, then routes triggers
 * and keys to what the window registers through setHandler and setChecked. A command without a
 * handler is disabled and does nothing when triggered. updateEnabled asks each command's applies
 * and checked functions afresh whenever a menu opens, and a trigger or takeKey asks applies once
 * more before running. Keys of scope Window become shortcuts of the window; the other keys are
 * only shown on their actions and reach their commands through takeKey. loadTexts puts the
 * catalogue's texts over the built-in ones.
 */
#include "mainwindow/WindowMenus.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "language/colLanguage.h"

namespace zp {
namespace {

// Catalogue sections shared by many rows of the table.
constexpr const char* kMenus = "Menus";
constexpr const char* kMain = "frmMain";

using C = Command;
using M = MenuTitle;
using S = KeyScope;

// Every command of the window, in the order of its menu. Texts the window
// already had keep their entries of the catalogue.
const CommandEntry kCommands[] = {
    {C::NewChannel, M::File, false, kMenus, 7, "&Nuevo canal...", "Ctrl+N", S::Window, 0},
    {C::NewFolder, M::File, false, kMenus, 8, "Nueva &carpeta...", "Ctrl+Shift+N", S::Window, 0},
    {C::NewWebPage, M::File, false, kMenus, 9, "Nueva &página web...", "", S::Window, 0},
    {C::ImportSubscriptions, M::File, true, kMain, 48, "&Importar suscripciones...", "Ctrl+I",
     S::Window, 0},
    {C::ExportSubscriptions, M::File, false, kMain, 49, "&Exportar suscripciones...", "Ctrl+E",
     S::Window, 0},
    {C::Quit, M::File, true, kMain, 1, "&Salir", "Ctrl+Q", S::Window, 5},

    {C::Rename, M::Edit, false, kMenus, 10, "Cambiar el &nombre", "F2", S::Window, 0},
    {C::Properties, M::Edit, false, kMenus, 11, "&Propiedades...", "", S::Window, 0},
    {C::Delete, M::Edit, false, kMain, 4, "&Borrar", "Del", S::TreeAndList, 0},
    {C::Cut, M::Edit, true, kMain, 54, "Cor&tar", "Ctrl+X", S::Tree, 0},
    {C::Paste, M::Edit, false, kMain, 55, "&Pegar", "Ctrl+V", S::Tree, 0},
    {C::CopyLink, M::Edit, false, kMain, 58, "&Copiar enlace", "", S::Window, 0},
    {C::Settings, M::Edit, true, kMenus, 13, "&Ajustes...", "Ctrl+,", S::Window, 4},

    {C::Search, M::View, false, kMenus, 12, "&Buscar en las noticias", "Ctrl+F", S::Window, 0},
    {C::SearchEverything, M::View, false, "Search", 1, "Buscar en &todos los canales",
     "Ctrl+Shift+F", S::Window, 0},
    {C::SaveSearch, M::View, false, "Search", 2, "&Guardar la búsqueda", "", S::Window, 0},
    {C::OnlyNew, M::View, false, kMain, 41, "Sólo &nuevas", "", S::Window, 0, true},

    {C::NextNews, M::Go, false, kMenus, 14, "Noticia &siguiente", "N", S::TreeAndList, 0},
    {C::PreviousNews, M::Go, false, kMenus, 15, "Noticia &anterior", "P", S::TreeAndList, 0},
    {C::NextNewNews, M::Go, false, kMenus, 16, "Siguiente noticia &nueva", "Space", S::TreeAndList,
     0},
    {C::FirstNews, M::Go, true, kMenus, 17, "&Primera noticia", "Home", S::List, 0},
    {C::LastNews, M::Go, false, kMenus, 18, "Ú&ltima noticia", "End", S::List, 0},

    {C::RefreshSelected, M::Channel, false, "RefreshAll", 1, "Actualizar ahora", "F5", S::Window,
     0},
    {C::RefreshAll, M::Channel, false, "RefreshAll", 2, "Actualizar todos los canales", "Ctrl+F5",
     S::Window, 2},
    {C::MarkAllRead, M::Channel, true, kMain, 39, "Marcar todo como &leído", "Ctrl+Shift+A",
     S::Window, 0},
    {C::ToggleRead, M::Channel, false, kMenus, 19, "Marcar como leída o &no leída", "M",
     S::TreeAndList, 0},
    {C::Star, M::Channel, false, kMain, 64, "&Destacar o quitar la estrella", "S", S::TreeAndList,
     0},
    {C::OpenArticle, M::Channel, true, kMain, 62, "Abrir el &artículo", "Return; Enter", S::List,
     0},
    {C::OpenInBrowser, M::Channel, false, kMain, 57, "Abrir en el &navegador",
     "Ctrl+Return; Ctrl+Enter", S::Window, 0},

    {C::Help, M::Help, false, kMenus, 20, "A&yuda de Zorvik Pelrin", "F1", S::Window, 0},
    {C::About, M::Help, false, kMenus, 21, "&Acerca de Zorvik Pelrin", "", S::Window, 0},

    // Keys and tray entries without a place in the menu bar.
    {C::ContextMenu, M::None, false, kMenus, 22, "Abrir el &menú", "Shift+F10; Menu", S::Window, 0},
    {C::ShowHide, M::None, false, kMenus, 23, "&Mostrar u ocultar", "", S::Window, 1},
    {C::MarkEverythingRead, M::None, false, kMain, 39, "Marcar todo como &leído", "", S::Window, 3},
};

// The menu bar's menus, in order, with their catalogue entries.
const struct {
  // The menu the row builds; id is its title's entry in the kMenus section (see loadTexts), and
  // builtIn the text shown until then.
  MenuTitle title;
  int id;
  const char* builtIn;
} kMenuTitles[] = {{M::File, 1, "&Archivo"}, {M::Edit, 2, "&Edición"},  {M::View, 3, "&Ver"},
                   {M::Go, 4, "&Ir"},        {M::Channel, 5, "&Canal"}, {M::Help, 6, "A&yuda"}};

// The row's text, looked up by its section and id, with builtIn handed to the lookup.
QString catalogueText(const CommandEntry& row) {
  return QString::fromStdString(objLanguage().searchItem(row.section, row.id, row.builtIn));
}

}  // namespace

// A span over the static table, in menu order; it stays valid for the whole run.
std::span<const CommandEntry> commandTable() { return kCommands; }

// A linear search; every Command has a row in kCommands, and the result is dereferenced unchecked,
// so a command must have a row before it is passed here.
const CommandEntry& commandEntry(Command command) {
  return *std::find_if(std::begin(kCommands), std::end(kCommands),
                       [command](const CommandEntry& row) { return row.command == command; });
}

// An empty keys text gives an empty list (NewWebPage); "Return; Enter" gives two sequences.
QList<QKeySequence> commandKeys(Command command) {
  return QKeySequence::listFromString(QString::fromLatin1(commandEntry(command).keys),
                                      QKeySequence::PortableText);
}

// The menu bar, the tray menu and every action are children of window, which owns them; the menus
// go into the bar in kMenuTitles order.
WindowMenus::WindowMenus(QWidget* window)
    : QObject(window), menuBar_(new QMenuBar(window)), trayMenu_(new QMenu(window)) {
  for (const auto& t : kMenuTitles) {
    QMenu* menu = menuBar_->addMenu(t.builtIn);
    menus_[t.title] = menu;
    // So a menu's entries are enabled and checked as things stand the moment it opens.
    connect(menu, &QMenu::aboutToShow, this, &WindowMenus::updateEnabled);
  }
  connect(trayMenu_, &QMenu::aboutToShow, this, &WindowMenus::updateEnabled);
  std::vector<const CommandEntry*> tray;
  for (const CommandEntry& row : kCommands) {
    // Built-in text until loadTexts runs.
    auto* action = new QAction(row.builtIn, window);
    action->setCheckable(row.checkable);
    actions_[row.command] = action;
    // behaviours_[command] makes an empty Behaviour for a command never given a handler, so such a
    // trigger does nothing.
    connect(action, &QAction::triggered, this, [this, command = row.command] {
      const Behaviour& b = behaviours_[command];
      // A key can come between a change and the update that disables it.
      if (b.run && (!b.applies || b.applies())) b.run();
    });
    // Rows of MenuTitle::None get an action, keys and perhaps a tray place, but no menu entry.
    if (row.menu != M::None) {
      if (row.separatorBefore) menus_[row.menu]->addSeparator();
      menus_[row.menu]->addAction(action);
    }
    // Collected here and sorted below, since table order differs from tray order.
    if (row.trayPlace > 0) tray.push_back(&row);
    const QList<QKeySequence> keys = commandKeys(row.command);
    if (keys.isEmpty()) continue;
    action->setShortcuts(keys);
    // Added to the window as well, so keys of commands without a menu entry, such as ContextMenu,
    // still act.
    if (row.scope == S::Window) {
      action->setShortcutContext(Qt::WindowShortcut);
      window->addAction(action);
    } else {
      action->setShortcutContext(Qt::WidgetShortcut);  // shown; takeKey runs it
    }
  }
  // By trayPlace: ShowHide 1, RefreshAll 2, MarkEverythingRead 3, Settings 4, Quit 5; the places
  // differ, so the unstable sort gives one order.
  std::sort(tray.begin(), tray.end(), [](const CommandEntry* a, const CommandEntry* b) {
    return a->trayPlace < b->trayPlace;
  });
  for (const CommandEntry* row : tray) {
    // Quit is set apart from the entries above it.
    if (row->command == C::Quit) trayMenu_->addSeparator();
    trayMenu_->addAction(actions_[row->command]);
  }
}

// MenuTitle::None has no menu and gives null.
QMenu* WindowMenus::menu(MenuTitle title) const {
  const auto at = menus_.find(title);
  return at == menus_.end() ? nullptr : at->second;
}

// A second call replaces both functions; an empty applies means the command always applies.
void WindowMenus::setHandler(Command command, std::function<void()> run,
                             std::function<bool()> applies) {
  behaviours_[command].run = std::move(run);
  behaviours_[command].applies = std::move(applies);
}

// Read only in updateEnabled, so a check mark follows the state as a menu opens.
void WindowMenus::setChecked(Command command, std::function<bool()> checked) {
  behaviours_[command].checked = std::move(checked);
}

// The same rule a trigger uses: enabled when a handler is set and applies is absent or true.
void WindowMenus::updateEnabled() {
  for (const auto& [command, action] : actions_) {
    const Behaviour& b = behaviours_[command];
    action->setEnabled(b.run && (!b.applies || b.applies()));
    if (b.checked) action->setChecked(b.checked());
  }
}

// Rows of scope Window are skipped, since their shortcuts act already; TreeAndList rows match in
// either part, Tree and List rows only in their own. The first row holding the key decides: Home
// in the list runs FirstNews, while in the tree no row matches and false leaves Home to the tree.
bool WindowMenus::takeKey(const QKeyEvent& event, KeyScope part) {
  Qt::KeyboardModifiers modifiers = event.modifiers();
  modifiers.setFlag(Qt::KeypadModifier, false);  // the keypad's Enter is Enter
  const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(event.key())));
  for (const CommandEntry& row : kCommands) {
    if (row.scope == S::Window || (row.scope != part && row.scope != S::TreeAndList)) continue;
    // The keys are parsed from the table on each call, so they match what the menus show.
    if (!commandKeys(row.command).contains(pressed)) continue;
    const Behaviour& b = behaviours_[row.command];
    if (!b.run || (b.applies && !b.applies())) return false;  // the part's own use of the key
    b.run();
    return true;
  }
  return false;
}

void WindowMenus::showKeys(QAction* entry, Command command) {
  entry->setShortcuts(commandKeys(command));
  entry->setShortcutContext(Qt::WidgetShortcut);
}

// Overwrites every menu title and action text; shortcuts and checked states stay as they are.
void WindowMenus::loadTexts() {
  for (const auto& t : kMenuTitles)
    menus_[t.title]->setTitle(
        QString::fromStdString(objLanguage().searchItem(kMenus, t.id, t.builtIn)));
  for (const CommandEntry& row : kCommands) actions_[row.command]->setText(catalogueText(row));
}

}  // namespace zp
