#pragma once
// The project tree's control: a QTreeWidget whose nodes the user drags to
// another place. The drop moves nothing itself; it says where the dragged
// node was dropped, and the window moves the item in the project and then
// the node.
#include <QTreeWidget>

namespace zp {

// Where a node goes: into a folder node (or, without a node, at the end of
// the top level), above or below a node.
enum class DropPlace { Into, Above, Below };

class ProjectTree : public QTreeWidget {
  Q_OBJECT
 public:
  explicit ProjectTree(QWidget* parent = nullptr);

 signals:
  // dragged was dropped at place on target (nullptr: the empty space below
  // the nodes), as the drop indicator showed it.
  void nodeDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target, DropPlace place);

 protected:
  void dropEvent(QDropEvent* event) override;
};

}  // namespace zp
