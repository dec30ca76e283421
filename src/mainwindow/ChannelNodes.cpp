/*
 * Keeps, for each channel key, the new-news count and the last load outcome, and draws them on the
 * tree nodes as caption, font, colour, picture and tooltip. show() stores each count and queues
 * one folder recount through a zero-delay timer. recountFolders() then sums the counts into folder
 * captions and the total, counting each address once. count() takes a count from the document in
 * memory, then the side file, and otherwise sends countInBackground() to a worker, whose results
 * come back through show().
 */
#include "mainwindow/ChannelNodes.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QtConcurrent>
#include <optional>
#include <utility>

#include "base/FileHelpers.h"
#include "controls/PlainToolTip.h"
#include "controls/newslist/NewsPictures.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WorkerPool.h"
#include "project/ChannelState.h"
#include "project/FailureText.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {
namespace {

const QColor kBlue(0, 0, 255);  // 0xFF0000

// "Tech (1,234)": the count grouped as the user's locale groups digits.
QString titleWithCount(const std::string& title, int count) {
  QLocale locale;
  // Grouping is switched on explicitly, so 1234 reads "1,234" in an English locale.
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return QString::fromStdString(title) + " (" + locale.toString(count) + ")";
}

}  // namespace

ChannelNodes::ChannelNodes(ProjectTree* tree, SiteIcons* icons, Pictures pictures, PictureSize size,
                           Project project, QObject* parent)
    : QObject(parent),
      tree_(tree),
      icons_(icons),
      pictures_(std::move(pictures)),
      size_(std::move(size)),
      project_(std::move(project)) {}

void ChannelNodes::show(QTreeWidgetItem* node, const clsItem& item, int newNews,
                        bool afterRefresh) {
  QFont font = node->font(0);
  font.setBold(newNews > 0);
  node->setFont(0, font);
  int pic = newNews > 0 ? picture::kChannelWithNews : picture::kChannel;
  ProjectTree::setPictureOf(node, pic);
  // A Status is true when the outcome is good, so a tooltip reason appears only after a failure.
  const Status last = outcome(item.strKey);
  node->setIcon(0, pictureOf(item.strKey, pic));
  QString tip = last ? QString() : QString::fromStdString(describeFailure(last));
  // The schedule text goes under the failure reason, on its own line.
  if (scheduleText_) tip += (tip.isEmpty() ? "" : "\n") + scheduleText_(item.strKey);
  node->setToolTip(0, tip.isEmpty() ? QString() : plainToolTip(tip));
  // A channel without a title yet shows its address's host until its feed names it.
  const std::string title = item.shownTitle();
  // The old caption lets a change be detected below, even when the count is unchanged.
  const QString before = node->text(0);
  if (newNews > 0) {
    node->setText(0, titleWithCount(title, newNews));
    node->setForeground(0, kBlue);
  } else {
    node->setText(0, QString::fromStdString(title));
    // Without afterRefresh, a node keeps whatever colour it had, for example blue from an earlier
    // count.
    if (afterRefresh) node->setForeground(0, QColor(0, 0, 0));
  }
  // A node made again (a tree rebuilt) shows a count its folders have not
  // summed yet, though the count itself did not change.
  const bool recaptioned = node->text(0) != before;
  if (recaptioned) emit captionChanged(item.strKey, node->text(0));
  // Folders are recounted when a key is new, its count changed, or its caption changed. A first
  // show with 0 new news therefore still queues one recount.
  if (auto [it, added] = newNews_.try_emplace(item.strKey, newNews);
      added || it->second != newNews || recaptioned) {
    it->second = newNews;
    folderCountsLater();
  }
}

void ChannelNodes::folderCountsLater() {
  // A second call before the timer fires returns here, so a refresh of many channels sums the
  // folders once. If recountFolders() runs directly in the meantime, it clears the flag and the
  // timer does nothing.
  if (std::exchange(foldersDue_, true)) return;
  QTimer::singleShot(0, this, [this] {
    if (foldersDue_) recountFolders();
  });
}

// A channel's count, or a folder's: the sum of the channels below it, each
// address once (two channels of one address share their news).
int ChannelNodes::sumBelow(QTreeWidgetItem* node, clsProject& project,
                           std::set<std::string>& counted) {
  const std::string key = ProjectTree::keyOf(node);
  const clsItem* item = project.objColItems.Search(key);
  // A key not in the project, or an item that is neither channel nor folder, adds nothing.
  if (!item) return 0;
  if (item->intType == kChannel) {
    const auto it = newNews_.find(key);
    // A channel counts only with news and only if its address is new to the set: two channels of
    // one address with 3 each add 3, not 6.
    return it != newNews_.end() && it->second > 0 && counted.insert(item->strURL).second
               ? it->second
               : 0;
  }
  if (item->intType != kFolder) return 0;
  int sum = 0;
  // Each folder starts its own set, so its sum dedups addresses only within its subtree.
  std::set<std::string> below;
  for (int i = 0; i < node->childCount(); ++i) sum += sumBelow(node->child(i), project, below);
  const QString text =
      sum > 0 ? titleWithCount(item->strTitle, sum) : QString::fromStdString(item->strTitle);
  // Caption, bold and signal change only when the text differs, so an unchanged folder emits
  // nothing.
  if (node->text(0) != text) {
    node->setText(0, text);
    QFont font = node->font(0);
    font.setBold(sum > 0);
    node->setFont(0, font);
    emit captionChanged(key, text);
  }
  return sum;
}

void ChannelNodes::recountFolders() {
  foldersDue_ = false;
  clsProject* project = project_();
  if (!project) return;
  std::set<std::string> counted;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i)
    static_cast<void>(sumBelow(tree_->topLevelItem(i), *project, counted));
  // Each address once, wherever its channels stand.
  int total = 0;
  std::set<std::string> addresses;
  // The total runs over every stored count rather than the tree, so it dedups addresses across
  // folders.
  for (const auto& [key, n] : newNews_) {
    const clsItem* item = project->objColItems.Search(key);
    if (item && item->intType == kChannel && n > 0 && addresses.insert(item->strURL).second)
      total += n;
  }
  // Emits only when the total differs from the last one.
  if (std::exchange(total_, total) != total) emit totalChanged(total);
}

void ChannelNodes::updatePicture(QTreeWidgetItem* node) {
  // Uses the picture index the node already carries, so a site icon that has just arrived keeps
  // the news or plain choice.
  node->setIcon(0, pictureOf(ProjectTree::keyOf(node), ProjectTree::pictureOf(node)));
}

Status ChannelNodes::outcome(const std::string& key) const {
  auto it = outcomes_.find(key);
  // A channel with no stored outcome counts as good.
  return it == outcomes_.end() ? Status::ok() : it->second;
}

void ChannelNodes::setOutcome(const std::string& key, const Status& outcome) {
  outcomes_[key] = outcome;
}

// A small warning sign over the picture's lower right corner.
void ChannelNodes::paintFailedMark(QPixmap& pixmap) {
  const double size = pixmap.width();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The sign covers the lower right 60 percent: on a 16 px picture, s = 9.6 and the triangle
  // starts at 6.4.
  const double s = size * 0.6, x = size - s, y = size - s;
  QPolygonF sign({QPointF(x + s / 2, y), QPointF(x + s, y + s), QPointF(x, y + s)});
  painter.setPen(QPen(QColor(120, 60, 0), 1));
  painter.setBrush(QColor(255, 200, 0));
  painter.drawPolygon(sign);
  // The stroke grows with the sign but is never under one pixel.
  painter.setPen(QPen(Qt::black, std::max(1.0, s / 8)));
  painter.drawLine(QPointF(x + s / 2, y + s * 0.35), QPointF(x + s / 2, y + s * 0.7));
  painter.drawPoint(QPointF(x + s / 2, y + s * 0.85));
}

int ChannelNodes::count(clsItem& item) {
  // Counting never downloads and never reads a cache file on this thread:
  // the document in memory while it is what the file holds, else the side
  // file while it describes the file, else a count off this thread.
  if (item.documentIsCurrent()) return item.countNewItems();
  // A side file is used only if it describes the current cache file and holds a count; a negative
  // count falls through.
  if (std::optional<ChannelState> state = item.readState();
      state && state->describes(item.localPath()) && state->newCount >= 0)
    return state->newCount;
  // With no cache file, -1 is returned and no count follows.
  if (fileExists(item.localPath())) countInBackground({particularsOf(item)});
  return -1;
}

void ChannelNodes::countInBackground(std::vector<ChannelParticulars> channels) {
  // Channels already being counted are dropped, so a repeated request starts no second read.
  std::erase_if(channels,
                [this](const ChannelParticulars& c) { return counting_.count(c.key) > 0; });
  if (channels.empty()) return;
  for (const ChannelParticulars& c : channels) counting_.insert(c.key);
  // Counts jobs, not channels: counting() stays true until every job is done.
  ++countsPending_;
  auto* job = new QFutureWatcher<std::vector<RefreshOutcome>>(this);
  connect(job, &QFutureWatcher<std::vector<RefreshOutcome>>::finished, this, [this, job] {
    job->deleteLater();
    --countsPending_;
    for (const RefreshOutcome& counted : job->result()) {
      counting_.erase(counted.key);
      // The project and node are looked up again, since the project may have closed, the item gone
      // or the tree been rebuilt while the worker ran.
      clsProject* project = project_();
      clsItem* item = project ? project->objColItems.Search(counted.key) : nullptr;
      QTreeWidgetItem* node = tree_->nodeByKey(counted.key);
      if (item && node && counted.newCount >= 0) show(node, *item, counted.newCount, true);
    }
  });
  // The worker gets only the copied particulars, never a clsItem or a node.
  job->setFuture(QtConcurrent::run(workerPool(), [channels = std::move(channels)] {
    std::vector<RefreshOutcome> counted;
    for (const ChannelParticulars& c : channels) counted.push_back(countFromCacheFile(c));
    return counted;
  }));
}

void ChannelNodes::recount() {
  clsProject* project = project_();
  if (!project) return;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    QTreeWidgetItem* node = *it;
    clsItem* item = project->objColItems.Search(ProjectTree::keyOf(node));
    // The iterator visits folders too; only channels are counted.
    if (!item || item->intType != kChannel) continue;
    const int n = count(*item);
    if (n >= 0) show(node, *item, n, true);
  }
}

void ChannelNodes::recountHeld() {
  clsProject* project = project_();
  if (!project) return;
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    clsItem* item = project->objColItems.Search(ProjectTree::keyOf(*it));
    // Only channels whose documents are loaded, that is with channels in objRSS, are recounted.
    if (item && item->intType == kChannel && item->objRSS.objColChannels.Count() > 0)
      if (const int n = count(*item); n >= 0) show(*it, *item, n, true);
  }
}

QIcon ChannelNodes::pictureOf(const std::string& key, int index) const {
  const bool failed = !outcome(key);
  const QImage* site = icons_->iconOf(key);
  const int size = size_();
  // With no site icon and no failure, the standard picture is used as it is.
  if (!site && !failed) return pictures_(index);
  if (!site) {
    QPixmap pixmap = pictures_(index).pixmap(size, size);
    paintFailedMark(pixmap);
    return QIcon(pixmap);
  }
  QPixmap pixmap =
      QPixmap::fromImage(site->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // The failure mark wins, so a failed site icon never gets the news dot. A standard picture never
  // gets the dot.
  if (failed)
    paintFailedMark(pixmap);
  else if (index == picture::kChannelWithNews)
    paintNewsMark(pixmap);
  return QIcon(pixmap);
}

// The standard picture of new news says so by itself; a site's icon gets a
// small blue dot over its lower right corner.
void ChannelNodes::paintNewsMark(QPixmap& pixmap) {
  const double size = pixmap.width();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // A dot half the picture's side: on 16 px it spans 8 to 16, pulled in half a pixel so the white
  // rim stays inside.
  const double d = size * 0.5;
  painter.setPen(QPen(Qt::white, std::max(1.0, size / 16)));
  painter.setBrush(QColor(0, 0, 255));
  painter.drawEllipse(QRectF(size - d, size - d, d, d).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zp
