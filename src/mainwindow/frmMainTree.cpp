// The project tree pane: building it, counts of new news, focus state, events.
#include <sys/stat.h>

#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "feed/NewsListView.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;
const QColor kRed(255, 0, 0);   // 0x0000FF
const QColor kBlue(0, 0, 255);  // 0xFF0000

// "Tech (1,234)": the count grouped as the user's locale groups digits.
QString titleWithCount(const std::string& title, int count) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return QString::fromStdString(title) + " (" + locale.toString(count) + ")";
}

}  // namespace

std::string frmMain::nodeKey(const QTreeWidgetItem* node) {
  return node ? node->data(0, kKeyRole).toString().toStdString() : std::string();
}

QTreeWidgetItem* frmMain::nodeByKey(const std::string& key) const {
  auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : it->second;
}

void frmMain::loadTree() {
  trvProjects_->clear();
  nodes_.clear();
  nodeOrder_.clear();
  countStamps_.clear();
  trvProjects_->setIndentation(16);
  trvProjects_->setRootIsDecorated(true);
  trvProjects_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (project_) addItemNodes(nullptr, project_->objColItems);
  if (!nodeOrder_.empty()) {
    // The item shown when the window was last closed, else the first.
    QTreeWidgetItem* first = restoreTreeState();
    if (first) {
      const QSignalBlocker blocker(trvProjects_);  // shown right here
      trvProjects_->setCurrentItem(first);
    } else {
      first = nodeOrder_.front();
    }
    showItem(nodeKey(first), first->text(0));
  }
}

QTreeWidgetItem* frmMain::addNode(QTreeWidgetItem* parent, const std::string& key,
                                  const QString& text, int picture) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(trvProjects_);
  node->setText(0, text);
  node->setData(0, kKeyRole, QString::fromStdString(key));
  node->setData(0, kPictureRole, picture);
  node->setIcon(0, this->picture(picture));
  // Dragged nodes are dropped into folders only, or beside any node.
  if (picture != picture::kFolder) node->setFlags(node->flags() & ~Qt::ItemIsDropEnabled);
  nodes_[key] = node;
  nodeOrder_.push_back(node);
  return node;
}

void frmMain::addItemNodes(QTreeWidgetItem* parent, const colItems& items) {
  for (const clsItem& item : items)
    if (!item.strKey.empty()) addItemNode(parent, item);
}

void frmMain::addItemNode(QTreeWidgetItem* parent, const clsItem& item) {
  QString title = QString::fromStdString(item.strTitle);
  switch (item.intType) {
    case kFolder: {
      QTreeWidgetItem* node = addNode(parent, item.strKey, title, picture::kFolder);
      node->setForeground(0, kRed);
      addItemNodes(node, item.objColItems);
      break;
    }
    case kChannel: {
      int n = item.countNewItems();
      QTreeWidgetItem* node = addNode(parent, item.strKey, title, picture::kChannel);
      if (n > 0) setChannelNode(node, item, n, false);
      break;
    }
    case kWebPage:
      addNode(parent, item.strKey, title, picture::kWebPage)->setForeground(0, kBlue);
      break;
  }
}

void frmMain::setChannelNode(QTreeWidgetItem* node, const clsItem& item, int newNews,
                             bool afterRefresh) {
  QFont font = node->font(0);
  font.setBold(newNews > 0);
  node->setFont(0, font);
  int pic = newNews > 0 ? picture::kChannelWithNews : picture::kChannel;
  node->setData(0, kPictureRole, pic);
  node->setIcon(0, picture(pic));
  if (newNews > 0) {
    node->setText(0, titleWithCount(item.strTitle, newNews));
    node->setForeground(0, kBlue);
  } else {
    node->setText(0, QString::fromStdString(item.strTitle));
    if (afterRefresh) node->setForeground(0, QColor(0, 0, 0));
  }
}

// A cache file's size and modification time: while they stay the same, the
// document loaded from it is what the file holds.
frmMain::FileStamp frmMain::stampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

int frmMain::countChannel(clsItem& item, bool mayFetch) {
  // A channel loaded from an unchanged cache file is counted in memory;
  // otherwise its cache file is read again.
  FileStamp stamp = stampOf(item.localPath());
  auto known = countStamps_.find(&item);
  if (stamp.size < 0 || known == countStamps_.end() || !(known->second == stamp)) {
    if (stamp.size < 0 && !mayFetch) return -1;
    if (!item.Load(false)) {
      countStamps_.erase(&item);
      return -1;
    }
    countStamps_[&item] = stampOf(item.localPath());
  }
  return item.countNewItems();
}

void frmMain::refreshCounts() {
  if (!project_) return;
  for (QTreeWidgetItemIterator it(trvProjects_); *it; ++it) {
    QTreeWidgetItem* node = *it;
    clsItem* item = project_->objColItems.Search(nodeKey(node));
    if (!item || item->intType != kChannel) continue;
    const int n = countChannel(*item, true);
    if (n >= 0) setChannelNode(node, *item, n, true);
  }
}

void frmMain::setFocusState(int state) {
  intFocus_ = state;
  bool tree = state == 0;
  buttons_[1]->setEnabled(tree);
  newButton_->setEnabled(tree);
  buttons_[2]->setEnabled(tree);
  mnuProjectNewAction_->setVisible(tree);
  mnuProjectUpdate_->setVisible(tree);
  updateReadingMenus();
  updateOrganiseMenus();
}

void frmMain::removeNode(QTreeWidgetItem* node) {
  std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* n) {
    for (int i = 0; i < n->childCount(); ++i) forget(n->child(i));
    nodes_.erase(nodeKey(n));
    std::erase(nodeOrder_, n);
  };
  forget(node);
  delete node;  // takes its subtree with it
}

void frmMain::onTreeRightButton(const QPoint& pos) {
  if (!trvProjects_->itemAt(pos)) {
    trvProjects_->clearSelection();
    trvProjects_->setCurrentItem(nullptr);
  }
  bool selected = selectedNode() != nullptr;
  mnuProjectUpdate_->setVisible(selected);
  mnuProjectDrop_->setVisible(selected);
  mnuProjectNewAction_->setVisible(true);
  if (menusPopUp_) mnuProject_->popup(trvProjects_->viewport()->mapToGlobal(pos));
}

QTreeWidgetItem* frmMain::selectedNode() const {
  QList<QTreeWidgetItem*> selected = trvProjects_->selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

}  // namespace zp
