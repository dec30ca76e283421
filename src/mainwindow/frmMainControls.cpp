// Creating the window's controls and wiring their events.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "base/DataLocations.h"
#include "controls/Colors.h"
#include "controls/Twips.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "feed/NewsKey.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/Reading.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/frmMain.h"

namespace zp {

// Creates each child widget with the window as parent and sets its fixed look, but places none of
// them. Heights are given in twips and turned into pixels through the window's vertical logical
// dpi. layoutWindow later reads the toolbar, header and status heights back to stack the top bars
// and the bottom line, so those heights must be set before the first layout.
void frmMain::buildControls() {
  // Read once, so all three fixed heights use the same scale.
  const double dpiY = logicalDpiY();
  tlbMain_ = new QToolBar(this);
  tlbMain_->setFixedHeight(twipsToPixels(360, dpiY));
  tlbMain_->setIconSize(QSize(16, 16));

  lblHeader_ = new InfoHeader(this);
  lblHeader_->setFixedHeight(twipsToPixels(375, dpiY));
  lblHeader_->setGradientStyle(0);
  lblHeader_->setLeftColor(0xFF0000);
  lblHeader_->setRightColor(0xFFC0C0);
  lblHeader_->setMaxFill(100);
  lblHeader_->setForeColor(0xFFFFFF);
  lblHeader_->setMultiLine(false);
  lblHeader_->setHasIcon(true);
  lblHeader_->setCaption("Seleccione el canal en la lista de la izquierda");

  // Both bars are siblings of the panes. layoutWindow sizes them and then lowers them behind the
  // panes.
  splVertical_ = new SpliterVertical(this);
  splVertical_->setBarBackColor(0xFF8080);
  splHorizontal_ = new SpliterHorizontal(this);
  splHorizontal_->setBarBackColor(0xFF8080);

  // One column with a hidden header and single selection, so at most one node is selected at a
  // time. The event filter, the menu commands and selectedNode all act on that one node.
  trvProjects_ = new ProjectTree(this);
  trvProjects_->setHeaderHidden(true);
  trvProjects_->setColumnCount(1);
  trvProjects_->setSelectionMode(QAbstractItemView::SingleSelection);
  trvProjects_->setIconSize(QSize(16, 16));

  lsmRSS_ = new ListMultiple(this);
  lsmRSS_->setForeColorCaption(0xC00000);
  lsmRSS_->setForeColorCaptionOver(0x8080FF);
  lsmRSS_->setForeColorCaptionSelected(0x000000);

  brwRSS_ = new ReadingPane(this);

  // layoutWindow stretches this label across the width under the vertical splitter and raises it
  // above the panes.
  lblStatus_ = new QLabel("Preparado", this);
  lblStatus_->setTextFormat(Qt::PlainText);  // it quotes channel titles and file names
  lblStatus_->setFixedHeight(twipsToPixels(195, dpiY));
  // The palette is copied, changed and given back, because changing the copy alone has no effect
  // on the label.
  QPalette pal = lblStatus_->palette();
  pal.setColor(QPalette::WindowText, toQColor(0x800000));
  lblStatus_->setPalette(pal);
}

// Fills slots 1 to 8 of buttons_ and slots 1 to 3 of newEntries_. Each handler is called with the
// number of its slot, so onToolbarButton and onToolbarMenu see the same numbers the arrays use.
void frmMain::buildToolbar() {
  // Button 1: the new-item button; only its three entries act.
  auto* newMenu = new QMenu(this);
  // The loop counts from 1 to match newEntries_, so entries[i - 1] shifts that number onto the
  // zero-based array. For example, i = 2 gives "New RSS", which calls onToolbarMenu(2).
  const char* entries[] = {"New folder", "New RSS", "New web page"};
  for (int i = 1; i <= 3; ++i) {
    newEntries_[static_cast<size_t>(i)] = newMenu->addAction(entries[i - 1]);
    connect(newEntries_[static_cast<size_t>(i)], &QAction::triggered, this,
            [this, i] { onToolbarMenu(i); });
  }
  newButton_ = new QToolButton(tlbMain_);
  // In MenuButtonPopup mode, clicking the button's main part emits clicked, which calls
  // onToolbarButton(1). Only its arrow opens newMenu.
  newButton_->setPopupMode(QToolButton::MenuButtonPopup);
  newButton_->setMenu(newMenu);
  buttons_[1] = tlbMain_->addWidget(newButton_);
  // The tooltip is set both on the action that wraps the widget and on the button itself, which
  // shows its own tooltip.
  buttons_[1]->setToolTip("Nuevo");
  newButton_->setToolTip("Nuevo");
  connect(newButton_, &QToolButton::clicked, this, [this] { onToolbarButton(1); });

  // tips is indexed by the button number itself. Only tips[2] and tips[3] are ever read, because
  // the loop starts at 2 and reads text only while i <= 3.
  const char* tips[] = {"", "", "Modificar", "Borrar"};
  for (int i = 2; i <= 8; ++i) {
    // Slot 4 holds a separator, so nothing is connected to it. Buttons 5 to 8 get no text or
    // tooltip, but each still calls onToolbarButton with its own number.
    if (i == 4) {
      buttons_[4] = tlbMain_->addSeparator();
      continue;
    }
    QAction* action = tlbMain_->addAction(i <= 3 ? tips[i] : "");
    if (i <= 3) action->setToolTip(tips[i]);
    buttons_[static_cast<size_t>(i)] = action;
    connect(action, &QAction::triggered, this, [this, i] { onToolbarButton(i); });
  }
}

// Builds the project context menu: a New submenu with three creation entries, then Modify and
// Delete. The submenu's own action is kept in mnuProjectNewAction_, so projectMenuEntry can return
// it like any other entry.
void frmMain::buildMenus() {
  mnuProject_ = new QMenu(this);
  mnuProjectNew_ = new QMenu("&Nuevo", mnuProject_);
  mnuProjectNewAction_ = mnuProject_->addMenu(mnuProjectNew_);
  mnuEditNewFolder_ = mnuProjectNew_->addAction("&Carpeta");
  mnuEditNewRSS_ = mnuProjectNew_->addAction("&RSS");
  mnuEditNewPageWeb_ = mnuProjectNew_->addAction("&Página Web");
  mnuProjectUpdate_ = mnuProject_->addAction("&Modificar");
  mnuProjectDrop_ = mnuProject_->addAction("&Borrar");
  connect(mnuEditNewFolder_, &QAction::triggered, this, &frmMain::newFolder);
  connect(mnuEditNewRSS_, &QAction::triggered, this, &frmMain::newRSS);
  connect(mnuEditNewPageWeb_, &QAction::triggered, this, &frmMain::newPageWeb);
  connect(mnuProjectUpdate_, &QAction::triggered, this, &frmMain::modifyItem);
  // Which Delete runs depends on intFocus_. At 0, the state the tree sets, the selected tree item
  // is deleted. At any other value, the news in strCurrentNews_ is deleted. The focus state must
  // therefore be set before the menu opens, as openFocusedMenu does.
  connect(mnuProjectDrop_, &QAction::triggered, this, [this] {
    if (intFocus_ == 0)
      deleteItem();
    else
      deleteNews(strCurrentNews_);
  });
}

// Finds an action by name. It checks the window's own entries first, then the filter bar's, and
// returns the organiser's answer last without checking it, so an unknown name yields whatever
// organiser_->menuEntry gives.
QAction* frmMain::projectMenuEntry(const char* name) const {
  const std::pair<const char*, QAction*> entries[] = {{"mnuProjectNew", mnuProjectNewAction_},
                                                      {"mnuEditNewFolder", mnuEditNewFolder_},
                                                      {"mnuEditNewRSS", mnuEditNewRSS_},
                                                      {"mnuEditNewPageWeb", mnuEditNewPageWeb_},
                                                      {"mnuProjectUpdate", mnuProjectUpdate_},
                                                      {"mnuProjectDrop", mnuProjectDrop_},
                                                      {"mnuSysTrayExit", mnuSysTrayExit_},
                                                      {"mnuMarkAllRead", mnuMarkAllRead_},
                                                      {"mnuMarkUnread", mnuMarkUnread_},
                                                      {"mnuOpenArticle", mnuOpenArticle_},
                                                      {"mnuStar", mnuStar_}};
  // Names are compared by their characters through string_view, not by pointer, so a name built at
  // run time still matches. name must not be null, because it is compared as a string_view.
  for (const auto& [n, action] : entries)
    if (std::string_view(n) == name) return action;
  if (QAction* entry = filterBar_->menuEntry(name)) return entry;
  return organiser_->menuEntry(name);
}

void frmMain::connectEvents() {
  // The tree object gets focus and key events, while mouse presses and releases land on its
  // viewport. The filter is installed on both, and eventFilter tells them apart.
  trvProjects_->installEventFilter(this);
  trvProjects_->viewport()->installEventFilter(this);
  // A moved bar changes SpliterLeft or SpliterTop, which layoutWindow reads to size the panes, so
  // every move triggers a full relayout. The new position itself is ignored.
  connect(splVertical_, &SpliterBar::SpliterMoved, this, [this](int) { layoutWindow(); });
  connect(splHorizontal_, &SpliterBar::SpliterMoved, this, [this](int) { layoutWindow(); });
  lsmRSS_->installEventFilter(this);
  connect(lsmRSS_, &ListMultiple::Click, this,
          [this](const QString& key) { onNewsClick(key.toStdString()); });
  // The focus state becomes 1 first, so later commands act on the list. An empty key keeps the
  // previous strCurrentNews_. Only a key that isNewsKey accepts opens an article, so
  // double-clicking a folder's item row does nothing here.
  connect(lsmRSS_, &ListMultiple::DblClick, this, [this](const QString& key) {
    setFocusState(1);
    if (!key.isEmpty()) strCurrentNews_ = key.toStdString();
    if (isNewsKey(strCurrentNews_)) reading_->openArticle(strCurrentNews_);
  });
  // Only the row key and the button are passed on; the last three arguments are dropped.
  connect(lsmRSS_, &ListMultiple::MouseDown, this,
          [this](const QString& key, int button, int, double, double) {
            onNewsMouseDown(key.toStdString(), button);
          });
  connect(lsmRSS_, &ListMultiple::KeyDown, this, [this](const QString& key, int keyCode, int) {
    onNewsKeyDown(key.toStdString(), keyCode);
  });
}

// The tree's events: focus, clicks, keys and the right button.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // This filter sees the news list, the tree, its viewport and the object compared against
  // filterBar_->field(). Keys of the non-tree parts are handled in this first block. Focus
  // entering the list sets state 1.
  if (watched == lsmRSS_ && event->type() == QEvent::FocusIn) setFocusState(1);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A key pressed in a part acts there, whatever the focus state said.
    if (watched == lsmRSS_ && intFocus_ != 1) setFocusState(1);
    if (watched == trvProjects_ && intFocus_ != 0) setFocusState(0);
    // The command table gets the first claim on a key, with the scope of the part that received
    // it. Only then does the part's own handler run. For example, Down in the list reaches
    // onNewsListKey only if the table has no command bound to it. Any handler that takes the key
    // ends the event.
    if ((watched == lsmRSS_ && (menus_->takeKey(*key, KeyScope::List) || onNewsListKey(key))) ||
        (watched == trvProjects_ &&
         (menus_->takeKey(*key, KeyScope::Tree) || organiser_->onTreeKey(key))) ||
        (watched == filterBar_->field() && onFilterKey(key)))
      return true;
  }
  // From here on, only the tree and its viewport are handled. Any other object goes to the base
  // filter, which lets the event through.
  if (watched != trvProjects_ && watched != trvProjects_->viewport())
    return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      setFocusState(0);
      break;
    case QEvent::MouseButtonPress: {
      // A press on either tree object sets state 0 before the tree reacts, so Delete and the edit
      // buttons follow the tree. The press position is relative to the object that received it.
      setFocusState(0);
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        onTreeRightButton(mouse->position().toPoint());
        return true;  // the right button never selects
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      // Releases are handled only from the viewport, where mouse events land, so one click is not
      // handled twice. A right release is swallowed to match the press that was swallowed. The
      // deferred showItem also re-shows a node that was clicked while already selected, which
      // itemSelectionChanged would not report.
      if (watched != trvProjects_->viewport()) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) return true;
      setFocusState(0);
      // After the tree has selected the node under the pointer.
      QTimer::singleShot(0, this, [this] {
        if (QTreeWidgetItem* node = trvProjects_->selectedNode())
          showItem(ProjectTree::keyOf(node), node->text(0));
      });
      break;
    }
    case QEvent::KeyPress: {
      // Keys arrive at the tree object, not at its viewport. Enter or Return on a selected node
      // shows it and is swallowed. With no node selected, the key passes on to the tree.
      if (watched != trvProjects_) break;
      setFocusState(0);
      auto* key = static_cast<QKeyEvent*>(event);
      QTreeWidgetItem* node = trvProjects_->selectedNode();
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && node) {
        showItem(ProjectTree::keyOf(node), node->text(0));
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zp
