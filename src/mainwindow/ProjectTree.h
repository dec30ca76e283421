#pragma once
// The project tree's control: a QTreeWidget whose nodes stand for the
// project's items by key, found again by key, moved and remembered by their
// place. A node dropped by the user moves nothing itself; the tree says where
// it was dropped, and the window moves the item in the project and then the
// node.
#include <QTreeWidget>
#include <string>
#include <unordered_map>

#include "mainwindow/WindowMemory.h"

namespace zp {

// Where a node goes: into a folder node (or, without a node, at the end of
// the top level), above or below a node.
enum class DropPlace { Into, Above, Below };

class ProjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ProjectTree(QWidget* parent = nullptr);

  // The key of the item a node stands for; "" for none.
  static std::string keyOf(const QTreeWidgetItem* node);
  // The picture index a node was given (picture::kFolder ...).
  static int pictureOf(const QTreeWidgetItem* node);
  static void setPictureOf(QTreeWidgetItem* node, int picture);

  QTreeWidgetItem* nodeByKey(const std::string& key) const;
  // A node for the key as the last child of parent (nullptr: the top level).
  // Only folders take dropped nodes into them.
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const std::string& key, const QString& text,
                           int picture, bool folder);
  // A node that is not the project's (a smart folder) at a place of the top
  // level: it is neither dragged, nor cut, nor takes a node dropped on it.
  QTreeWidgetItem* addFixedNode(int index, const std::string& key, const QString& text,
                                int picture);
  static bool isFixed(const QTreeWidgetItem* node);
  // The node goes with its subtree.
  void removeNode(QTreeWidgetItem* node);
  void removeAllNodes();
  // Puts node (with its subtree, its open folders left open) into parent
  // (nullptr: the top level) before another child (nullptr: at the end),
  // and makes it the current node.
  void moveNode(QTreeWidgetItem* node, QTreeWidgetItem* parent, QTreeWidgetItem* before);
  QTreeWidgetItem* selectedNode() const;
  void setCurrentWithoutSelecting(QTreeWidgetItem* node);
  // Cut nodes show in italics until they are pasted.
  void markCut(const std::string& key, bool cut);
  // Opens an editor on the node's text, holding title. What is typed is
  // handed out by renamed; the node's text stays for the window to set.
  void startRename(QTreeWidgetItem* node, const QString& title);
  bool renaming() const { return !renamingKey_.empty(); }

  // A node's place from the top level down, with the title given; the node
  // at a place, when the title of its item (by key) is still the same.
  TreePlace placeOf(const QTreeWidgetItem* node, const std::string& title) const;
  template <class TitleOfKey>
  QTreeWidgetItem* nodeAt(const TreePlace& place, TitleOfKey titleOfKey) const {
    QTreeWidgetItem* node = nodeAtPositions(place);
    return node && titleOfKey(keyOf(node)) == place.title ? node : nullptr;
  }

 signals:
  // dragged was dropped at place on target (nullptr: the empty space below
  // the nodes), as the drop indicator showed it.
  void nodeDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPlace place);
  // The editor of startRename was closed with Enter or by leaving it.
  void renamed(const std::string& key, const QString& text);

 protected:
  void dropEvent(QDropEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QTreeWidgetItem* nodeAtPositions(const TreePlace& place) const;

  std::unordered_map<std::string, QTreeWidgetItem*> nodes_;
  std::string renamingKey_;  // the node under startRename's editor
};

}  // namespace zp
