// The project tree pane: building it, counts of new news, focus state, events.
#include <QFutureWatcher>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QtConcurrent>
#include <functional>

#include "base/FileHelpers.h"
#include "controls/PlainToolTip.h"
#include "feed/NewsListView.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WindowRecall.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {
namespace {

const QColor kRed(255, 0, 0);   // 0x0000FF
const QColor kBlue(0, 0, 255);  // 0xFF0000

// "Tech (1,234)": the count grouped as the user's locale groups digits.
QString titleWithCount(const std::string& title, int count) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return QString::fromStdString(title) + " (" + locale.toString(count) + ")";
}

}  // namespace

void frmMain::loadTree() {
  trvProjects_->removeAllNodes();
  lastOutcome_.clear();
  siteIcons_->forgetAll();  // keys are new with every load
  trvProjects_->setIndentation(16);
  trvProjects_->setRootIsDecorated(true);
  trvProjects_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (project_) addItemNodes(nullptr, project_->objColItems);
  if (trvProjects_->topLevelItemCount() > 0) {
    // The item shown when the window was last closed, else the first.
    QTreeWidgetItem* first = recall().restoreTree();
    if (first) {
      const QSignalBlocker blocker(trvProjects_);  // shown right here
      trvProjects_->setCurrentItem(first);
    } else {
      first = trvProjects_->topLevelItem(0);
    }
    showItem(ProjectTree::keyOf(first), first->text(0));
  }
  if (project_) siteIcons_->lookFor(channelsBelow(project_->objColItems));
}

QTreeWidgetItem* frmMain::addNode(QTreeWidgetItem* parent, const std::string& key,
                                  const QString& text, int picture) {
  QTreeWidgetItem* node =
      trvProjects_->addNode(parent, key, text, picture, picture == picture::kFolder);
  node->setIcon(0, this->picture(picture));
  return node;
}

void frmMain::addItemNodes(QTreeWidgetItem* parent, const colItems& items) {
  std::vector<ChannelParticulars> uncounted;
  for (const clsItem& item : items)
    if (!item.strKey.empty()) addItemNode(parent, item, uncounted);
  countInBackground(std::move(uncounted));
}

void frmMain::addItemNode(QTreeWidgetItem* parent, const clsItem& item,
                          std::vector<ChannelParticulars>& uncounted) {
  QString title = QString::fromStdString(item.strTitle);
  if (item.intType == kChannel && item.strTitle.empty())
    title = QString::fromStdString(item.strURL);
  switch (item.intType) {
    case kFolder: {
      QTreeWidgetItem* node = addNode(parent, item.strKey, title, picture::kFolder);
      node->setForeground(0, kRed);
      for (const clsItem& child : item.objColItems)
        if (!child.strKey.empty()) addItemNode(node, child, uncounted);
      break;
    }
    case kChannel: {
      QTreeWidgetItem* node = addNode(parent, item.strKey, title, picture::kChannel);
      // The side file says how it went last and, while it describes the
      // cache file, how many news are new; otherwise they are counted off
      // this thread. A channel never fetched shows no count.
      std::optional<ChannelState> state = item.readState();
      if (state && !state->last) lastOutcome_[item.strKey] = state->last;
      int n = -1;
      if (state && state->describes(item.localPath()))
        n = state->newCount;
      else if (fileExists(item.localPath()))
        uncounted.push_back(particularsOf(item));
      setChannelNode(node, item, std::max(n, 0), false);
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
  ProjectTree::setPictureOf(node, pic);
  const Status last = lastOutcome(item.strKey);
  node->setIcon(0, channelPicture(item.strKey, pic));
  node->setToolTip(0,
                   last ? QString() : plainToolTip(QString::fromStdString(describeFailure(last))));
  // A channel without a title yet shows its address until its feed names it.
  const std::string& title = item.strTitle.empty() ? item.strURL : item.strTitle;
  if (newNews > 0) {
    node->setText(0, titleWithCount(title, newNews));
    node->setForeground(0, kBlue);
  } else {
    node->setText(0, QString::fromStdString(title));
    if (afterRefresh) node->setForeground(0, QColor(0, 0, 0));
  }
}

void frmMain::updateChannelPicture(QTreeWidgetItem* node) {
  node->setIcon(0, channelPicture(ProjectTree::keyOf(node), ProjectTree::pictureOf(node)));
}

Status frmMain::lastOutcome(const std::string& key) const {
  auto it = lastOutcome_.find(key);
  return it == lastOutcome_.end() ? Status::ok() : it->second;
}

// The picture with a small warning sign over its lower right corner.
QIcon frmMain::failedPicture(int index) const {
  const int size = pictureSize();
  QPixmap pixmap = picture(index).pixmap(size, size);
  paintFailedMark(pixmap);
  return QIcon(pixmap);
}

void frmMain::paintFailedMark(QPixmap& pixmap) {
  const double size = pixmap.width();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double s = size * 0.6, x = size - s, y = size - s;
  QPolygonF sign({QPointF(x + s / 2, y), QPointF(x + s, y + s), QPointF(x, y + s)});
  painter.setPen(QPen(QColor(120, 60, 0), 1));
  painter.setBrush(QColor(255, 200, 0));
  painter.drawPolygon(sign);
  painter.setPen(QPen(Qt::black, std::max(1.0, s / 8)));
  painter.drawLine(QPointF(x + s / 2, y + s * 0.35), QPointF(x + s / 2, y + s * 0.7));
  painter.drawPoint(QPointF(x + s / 2, y + s * 0.85));
}

int frmMain::countChannel(clsItem& item, bool) {
  // Counting never downloads and never reads a cache file on this thread:
  // the document in memory while it is what the file holds, else the side
  // file while it describes the file, else a count off this thread.
  if (item.documentIsCurrent()) return item.countNewItems();
  if (std::optional<ChannelState> state = item.readState();
      state && state->describes(item.localPath()) && state->newCount >= 0)
    return state->newCount;
  if (fileExists(item.localPath())) countInBackground({particularsOf(item)});
  return -1;
}

void frmMain::countInBackground(std::vector<ChannelParticulars> channels) {
  std::erase_if(channels,
                [this](const ChannelParticulars& c) { return counting_.count(c.key) > 0; });
  if (channels.empty()) return;
  for (const ChannelParticulars& c : channels) counting_.insert(c.key);
  ++countsPending_;
  auto* job = new QFutureWatcher<std::vector<RefreshOutcome>>(this);
  connect(job, &QFutureWatcher<std::vector<RefreshOutcome>>::finished, this, [this, job] {
    job->deleteLater();
    --countsPending_;
    for (const RefreshOutcome& counted : job->result()) {
      counting_.erase(counted.key);
      clsItem* item = project_ ? project_->objColItems.Search(counted.key) : nullptr;
      QTreeWidgetItem* node = trvProjects_->nodeByKey(counted.key);
      if (item && node && counted.newCount >= 0)
        setChannelNode(node, *item, counted.newCount, true);
    }
  });
  job->setFuture(QtConcurrent::run([channels = std::move(channels)] {
    std::vector<RefreshOutcome> counted;
    for (const ChannelParticulars& c : channels) counted.push_back(countFromCacheFile(c));
    return counted;
  }));
}

void frmMain::refreshCounts() {
  if (!project_) return;
  for (QTreeWidgetItemIterator it(trvProjects_); *it; ++it) {
    QTreeWidgetItem* node = *it;
    clsItem* item = project_->objColItems.Search(ProjectTree::keyOf(node));
    if (!item || item->intType != kChannel) continue;
    const int n = countChannel(*item);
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
  organiser_->updateMenus();
}

void frmMain::onTreeRightButton(const QPoint& pos) {
  if (!trvProjects_->itemAt(pos)) {
    trvProjects_->clearSelection();
    trvProjects_->setCurrentItem(nullptr);
  }
  bool selected = trvProjects_->selectedNode() != nullptr;
  mnuProjectUpdate_->setVisible(selected);
  mnuProjectDrop_->setVisible(selected);
  mnuProjectNewAction_->setVisible(true);
  if (menusPopUp_) mnuProject_->popup(trvProjects_->viewport()->mapToGlobal(pos));
}

}  // namespace zp
