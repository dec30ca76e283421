#include "mainwindow/ProjectTree.h"

#include <QDropEvent>

namespace zp {

ProjectTree::ProjectTree(QWidget* parent) : QTreeWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  // Only nodes of this tree are dropped here; the view refuses a folder
  // dropped into itself or below itself while the drag is still on its way.
  setDragDropMode(QAbstractItemView::InternalMove);
}

void ProjectTree::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* dragged = currentItem();
  if (event->source() != this || !dragged) {
    event->ignore();
    return;
  }
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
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

}  // namespace zp
