// The keyboard: moving through the news list, the next new news, the filter
// field, and Tab between the panes. The keys of the menus' commands are in
// the command table (WindowMenus).
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "controls/newslist/ListMultiple.h"
#include "feed/NewsKey.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/Reading.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {

void frmMain::connectKeyboard() {
  // Moving the selection in the tree shows the item, as a click does; once
  // the key or press that moved it has been handled.
  connect(trvProjects_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (intFocus_ == 0) setFocusState(0);  // the edit buttons follow the node chosen
    QTimer::singleShot(0, this, [this] {
      if (QTreeWidgetItem* node = trvProjects_->selectedNode())
        showItem(ProjectTree::keyOf(node), node->text(0));
    });
  });
  setTabOrder(trvProjects_, lsmRSS_);
  setTabOrder(lsmRSS_, brwRSS_);
}

void frmMain::moveNewsSelection(int index) {
  const int last = lsmRSS_->Count();
  if (last < 0) return;
  index = std::clamp(index, 0, last);
  if (index == lsmRSS_->SelectedIndex()) {
    lsmRSS_->model().ensureVisible(index);
    return;
  }
  reading_->selectNewsIndex(index);
  if (auto row = lsmRSS_->Item(index)) strCurrentNews_ = row->Key();
}

bool frmMain::onNewsListKey(QKeyEvent* event) {
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int s = lsmRSS_->SelectedIndex();
  const int last = lsmRSS_->Count();
  const int page = std::max(lsmRSS_->model().scrollBar().LargeChange, 1);
  switch (event->key()) {
    case Qt::Key_Down:
      moveNewsSelection(s < 0 ? 0 : s + 1);
      return true;
    case Qt::Key_Up:
      moveNewsSelection(s < 0 ? last : s - 1);
      return true;
    case Qt::Key_PageDown:
      moveNewsSelection(s < 0 ? page - 1 : s + page);
      return true;
    case Qt::Key_PageUp:
      moveNewsSelection(s < 0 ? 0 : s - page);
      return true;
    default:
      return false;
  }
}

bool frmMain::onFilterKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      if (!filterBar_->field()->text().isEmpty()) {
        filterBar_->field()->clear();
        return true;
      }
      lsmRSS_->setFocus(Qt::OtherFocusReason);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      lsmRSS_->setFocus(Qt::OtherFocusReason);
      if (lsmRSS_->SelectedIndex() < 0) moveNewsSelection(0);
      return true;
    default:
      return false;
  }
}

bool frmMain::selectFirstNewRow(int from, int to) {
  for (int i = std::max(from, 0); i <= to; ++i) {
    auto row = lsmRSS_->Item(i);
    if (row && row->IconMain() == picture::kNewNews && isNewsKey(row->Key())) {
      moveNewsSelection(i);
      return true;
    }
  }
  return false;
}

void frmMain::showNextNewNews() {
  const int s = lsmRSS_->SelectedIndex();
  // The news it leaves is read, also one made new again while it was shown.
  if (auto left = lsmRSS_->Item(s);
      left && s >= 0 && isNewsKey(left->Key()) && left->IconMain() == picture::kNewNews)
    reading_->markNewsReadByKey(left->Key());
  if (selectFirstNewRow(s + 1, lsmRSS_->Count()) || selectFirstNewRow(0, s - 1)) return;
  if (!project_) return;
  // The shown item has none left: the next channel in the tree that has some.
  std::vector<QTreeWidgetItem*> nodes;
  for (QTreeWidgetItemIterator it(trvProjects_); *it; ++it) nodes.push_back(*it);
  if (nodes.empty()) return;
  const QTreeWidgetItem* shown = trvProjects_->nodeByKey(reading_->shownKey());
  const auto at = std::find(nodes.begin(), nodes.end(), shown);
  const size_t start =
      at == nodes.end() ? nodes.size() - 1 : static_cast<size_t>(at - nodes.begin());
  for (size_t step = 1; step <= nodes.size(); ++step) {
    QTreeWidgetItem* node = nodes[(start + step) % nodes.size()];
    clsItem* item = project_->objColItems.Search(ProjectTree::keyOf(node));
    if (!item || item->intType != kChannel || item->strKey == reading_->shownKey()) continue;
    if (channelNodes_->count(*item) <= 0) continue;
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) p->setExpanded(true);
    {
      const QSignalBlocker blocker(trvProjects_);  // shown right here
      trvProjects_->setCurrentItem(node);
    }
    showItem(item->strKey, node->text(0));
    selectFirstNewRow(0, lsmRSS_->Count());
    return;
  }
}

}  // namespace zp
