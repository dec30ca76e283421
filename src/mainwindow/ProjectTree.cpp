#include "mainwindow/ProjectTree.h"

#include <QDropEvent>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <vector>

namespace zp {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;
constexpr int kFixedRole = Qt::UserRole + 2;

}  // namespace

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  // Only nodes of this tree are dropped here; the view refuses a folder
  // dropped into itself or below itself while the drag is still on its way.
  setDragDropMode(QAbstractItemView::InternalMove);
}

std::string ProjectTree::keyOf(const QTreeWidgetItem* node) {
  return node ? node->data(0, kKeyRole).toString().toStdString() : std::string();
}

int ProjectTree::pictureOf(const QTreeWidgetItem* node) {
  return node->data(0, kPictureRole).toInt();
}

void ProjectTree::setPictureOf(QTreeWidgetItem* node, int picture) {
  node->setData(0, kPictureRole, picture);
}

QTreeWidgetItem* ProjectTree::nodeByKey(const std::string& key) const {
  auto it = nodes_.find(key);
  return it == nodes_.end() ? nullptr : it->second;
}

QTreeWidgetItem* ProjectTree::addNode(QTreeWidgetItem* parent, const std::string& key,
                                      const QString& text, int picture, bool folder) {
  auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  node->setText(0, text);
  node->setData(0, kKeyRole, QString::fromStdString(key));
  setPictureOf(node, picture);
  if (!folder) node->setFlags(node->flags() & ~Qt::ItemIsDropEnabled);
  nodes_[key] = node;
  return node;
}

QTreeWidgetItem* ProjectTree::addFixedNode(int index, const std::string& key, const QString& text,
                                           int picture) {
  auto* node = new QTreeWidgetItem();
  node->setText(0, text);
  node->setData(0, kKeyRole, QString::fromStdString(key));
  node->setData(0, kFixedRole, true);
  setPictureOf(node, picture);
  node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  insertTopLevelItem(std::clamp(index, 0, topLevelItemCount()), node);
  nodes_[key] = node;
  return node;
}

void ProjectTree::setCurrentWithoutSelecting(QTreeWidgetItem* node) {
  selectionModel()->setCurrentIndex(indexFromItem(node), QItemSelectionModel::NoUpdate);
}

bool ProjectTree::isFixed(const QTreeWidgetItem* node) {
  return node && node->data(0, kFixedRole).toBool();
}

void ProjectTree::removeNode(QTreeWidgetItem* node) {
  std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* n) {
    for (int i = 0; i < n->childCount(); ++i) forget(n->child(i));
    nodes_.erase(keyOf(n));
  };
  forget(node);
  delete node;  // takes its subtree with it
}

void ProjectTree::removeAllNodes() {
  clear();
  nodes_.clear();
}

void ProjectTree::moveNode(QTreeWidgetItem* node, QTreeWidgetItem* parent,
                           QTreeWidgetItem* before) {
  // The view forgets which folders of the subtree were open when it goes out.
  std::vector<QTreeWidgetItem*> open;
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* n) {
    if (n->isExpanded()) open.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i));
  };
  collect(node);
  const QSignalBlocker blocker(this);  // nothing is shown by moving
  if (QTreeWidgetItem* from = node->parent())
    from->removeChild(node);
  else
    takeTopLevelItem(indexOfTopLevelItem(node));
  if (parent) {
    parent->insertChild(before ? parent->indexOfChild(before) : parent->childCount(), node);
    parent->setExpanded(true);
  } else {
    insertTopLevelItem(before ? indexOfTopLevelItem(before) : topLevelItemCount(), node);
  }
  for (QTreeWidgetItem* n : open) n->setExpanded(true);
  setCurrentItem(node);
}

QTreeWidgetItem* ProjectTree::selectedNode() const {
  QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

void ProjectTree::markCut(const std::string& key, bool cut) {
  if (QTreeWidgetItem* node = nodeByKey(key)) {
    QFont font = node->font(0);
    font.setItalic(cut);
    node->setFont(0, font);
  }
}

TreePlace ProjectTree::placeOf(const QTreeWidgetItem* node, const std::string& title) const {
  TreePlace place;
  place.title = title;
  for (const QTreeWidgetItem* n = node; n; n = n->parent()) {
    auto* item = const_cast<QTreeWidgetItem*>(n);
    place.positions.push_back(n->parent() ? n->parent()->indexOfChild(item)
                                          : indexOfTopLevelItem(item));
  }
  std::reverse(place.positions.begin(), place.positions.end());
  return place;
}

QTreeWidgetItem* ProjectTree::nodeAtPositions(const TreePlace& place) const {
  QTreeWidgetItem* node = nullptr;
  for (int position : place.positions) {
    node = node ? node->child(position) : topLevelItem(position);
    if (!node) return nullptr;
  }
  return node;
}

void ProjectTree::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* dragged = currentItem();
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // The smart folders stay at the top, and hold no project item.
  if (event->source() != this || !dragged || isFixed(dragged) || isFixed(target)) {
    event->ignore();
    return;
  }
  const DropPlace place = dropIndicatorPosition() == AboveItem   ? DropPlace::Above
                          : dropIndicatorPosition() == BelowItem ? DropPlace::Below
                                                                 : DropPlace::Into;
  // Refused to the drag, so that the view does not remove the dragged rows
  // itself; the window moves the node once the drag has ended.
  event->setDropAction(Qt::IgnoreAction);
  event->ignore();
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  emit nodeDropped(dragged, target, place);
}

void ProjectTree::startRename(QTreeWidgetItem* node, const QString& title) {
  // The window decides which nodes are renamed: items, and saved searches
  // among the fixed nodes.
  if (!node) return;
  renamingKey_ = keyOf(node);
  // Editable only while this editor is open: no click or key opens another.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  setCurrentItem(node);
  editItem(node, 0);
  // The node may show a count after the title; the editor holds the title alone.
  if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(indexFromItem(node)))) {
    editor->setText(title);
    editor->selectAll();
  }
}

void ProjectTree::commitData(QWidget* editor) {
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line && !renamingKey_.empty()) emit renamed(renamingKey_, line->text());
}

void ProjectTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (QTreeWidgetItem* node = nodeByKey(renamingKey_))
    node->setFlags(node->flags() & ~Qt::ItemIsEditable);
  renamingKey_.clear();
  QTreeWidget::closeEditor(editor, hint);
}

}  // namespace zp
