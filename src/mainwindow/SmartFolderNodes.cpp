/*
 * Keeps the smart folder nodes at the top of the project tree: it draws their icons, shows or
 * hides each on request, and labels each with a count. The unread count is handed in through
 * recount. The starred and today-unread counts are computed on a pool worker, one run at a time,
 * and requests that come in meanwhile are folded into a single rerun. A single-shot timer fires
 * just after each local midnight to redraw the icons and recount, then arms itself again. Titles
 * come from the language's SmartFolders section each time they are needed.
 */
#include "mainwindow/SmartFolderNodes.h"

#include <QAction>
#include <QDateTime>
#include <QFont>
#include <QFutureWatcher>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtConcurrent>
#include <cmath>
#include <ctime>

#include "language/colLanguage.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/WorkerPool.h"
#include "project/clsProject.h"

namespace zp {
namespace {

// Smart folders have no picture of the window's set: they are drawn here.
QIcon iconOf(SmartFolder folder) {
  constexpr int kSide = 32;
  QPixmap pixmap(kSide, kSide);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (folder) {
    case SmartFolder::unread:
      p.setPen(QPen(QColor(0, 0, 160), 2));
      p.setBrush(QColor(70, 120, 230));
      p.drawEllipse(QRectF(6, 6, 20, 20));
      break;
    case SmartFolder::starred: {
      QPainterPath star;
      // Ten points alternate between outer radius 15 and inner radius 6.5, starting straight up at
      // pi/2 and stepping pi/5 (36 degrees) around the centre (16, 17); the sine is subtracted
      // because screen y grows downwards.
      for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? 6.5 : 15, a = M_PI / 2 + i * M_PI / 5;
        const QPointF point(16 + r * std::cos(a), 17 - r * std::sin(a));
        i ? star.lineTo(point) : star.moveTo(point);
      }
      star.closeSubpath();
      p.setPen(QPen(QColor(150, 100, 0), 1.5));
      p.setBrush(QColor(0xE0, 0xA0, 0x00));
      p.drawPath(star);
      break;
    }
    case SmartFolder::today:
      p.setPen(QPen(QColor(90, 90, 90), 2));
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(5, 6, 22, 21), 3, 3);
      // A red band drawn across the top of the page, over its border.
      p.fillRect(QRectF(5, 6, 22, 6), QColor(200, 40, 40));
      p.setPen(Qt::black);
      p.setFont(QFont(p.font().family(), 9, QFont::Bold));
      // The day of the month, which holds only until midnight; the midnight timer redraws it.
      p.drawText(QRectF(5, 12, 22, 15), Qt::AlignCenter,
                 QString::number(QDate::currentDate().day()));
      break;
  }
  return QIcon(pixmap);
}

}  // namespace

SmartFolderNodes::SmartFolderNodes(ProjectTree* tree, Project project, QObject* parent)
    : QObject(parent), tree_(tree), project_(std::move(project)), midnight_(new QTimer(this)) {
  // Single-shot and armed again after each firing, so every wait is measured afresh from the
  // clock.
  midnight_->setSingleShot(true);
  connect(midnight_, &QTimer::timeout, this, [this] {
    // A new day: "Today" holds other news, and its picture another date.
    for (SmartFolder folder : kSmartFolders)
      if (QTreeWidgetItem* node = tree_->nodeByKey(smartFolderKey(folder)))
        node->setIcon(0, iconOf(folder));
    countLater();
    armMidnight();
  });
  armMidnight();
}

void SmartFolderNodes::armMidnight() {
  const QDateTime now = QDateTime::currentDateTime();
  // Five seconds past the next midnight: at 23:59:00 the wait is 65,000 ms. At 00:00:02 the target
  // is a day and 3 s away, so it is capped at 86,400,000 ms, and the timer then arms again for the
  // remaining seconds.
  const QDateTime next(now.date().addDays(1), QTime(0, 0, 5));
  midnight_->start(static_cast<int>(std::min<qint64>(now.msecsTo(next), 24LL * 3600 * 1000)));
}

// Looked up on each call, so captions and menus built later pick up the language then in use.
QString SmartFolderNodes::title(SmartFolder folder) {
  switch (folder) {
    case SmartFolder::unread:
      return QString::fromStdString(objLanguage().searchItem("SmartFolders", 1, "Todas sin leer"));
    case SmartFolder::starred:
      return QString::fromStdString(objLanguage().searchItem("SmartFolders", 2, "Destacadas"));
    case SmartFolder::today:
      return QString::fromStdString(objLanguage().searchItem("SmartFolders", 3, "Hoy"));
  }
  return {};
}

QString SmartFolderNodes::caption(SmartFolder folder) const {
  const int n = counts_[index(folder)];
  // A count of 0 or less shows the bare title.
  if (n <= 0) return title(folder);
  QLocale locale;
  // Group separators are forced on even where the locale would omit them: with an English locale,
  // a count of 1234 shows as "(1,234)".
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return title(folder) + " (" + locale.toString(n) + ")";
}

void SmartFolderNodes::showCaption(SmartFolder folder) {
  QTreeWidgetItem* node = tree_->nodeByKey(smartFolderKey(folder));
  // A hidden folder has no node, so there is nothing to update.
  if (!node) return;
  const QString text = caption(folder);
  // An unchanged caption changes nothing and emits no signal.
  if (node->text(0) == text) return;
  node->setText(0, text);
  QFont font = node->font(0);
  // Bold marks a folder with a count, except the starred one, which keeps normal weight whatever
  // its count.
  font.setBold(counts_[index(folder)] > 0 && folder != SmartFolder::starred);
  node->setFont(0, font);
  emit captionChanged(smartFolderKey(folder), text);
}

void SmartFolderNodes::addNodes() {
  int at = 0;  // the place of the next one shown, after those above it
  for (SmartFolder folder : kSmartFolders) {
    // Hidden folders take no place, while folders already present still advance at. With the first
    // and third of kSmartFolders shown, showing the second inserts it at 1, between them.
    if (!shown_[index(folder)]) continue;
    if (!tree_->nodeByKey(smartFolderKey(folder))) {
      // Added with empty text; showCaption then fills in the title and count.
      tree_->addFixedNode(at, smartFolderKey(folder), QString(), 0)->setIcon(0, iconOf(folder));
      showCaption(folder);
    }
    ++at;
  }
}

void SmartFolderNodes::setShown(SmartFolder folder, bool shown) {
  // The choice is remembered even when no node changes, so a later addNodes on an emptied tree
  // respects it.
  shown_[index(folder)] = shown;
  if (shown) {
    addNodes();
  } else if (QTreeWidgetItem* node = tree_->nodeByKey(smartFolderKey(folder))) {
    tree_->removeNode(node);
  }
}

// The submenu is created untitled, named at once, and named again each time the parent menu opens;
// its own action is returned to the caller.
QAction* SmartFolderNodes::addMenuEntries(QMenu* menu) {
  QMenu* sub = menu->addMenu(QString());
  auto named = [sub] {
    sub->setTitle(QString::fromStdString(
        objLanguage().searchItem("SmartFolders", 4, "Carpetas inteligentes")));
  };
  named();
  for (SmartFolder folder : kSmartFolders) {
    QAction* action = sub->addAction(title(folder));
    action->setCheckable(true);
    // In the language chosen since, and as shown now.
    connect(menu, &QMenu::aboutToShow, action, [this, action, folder, named] {
      named();
      action->setText(title(folder));
      action->setChecked(shown(folder));
    });
    connect(action, &QAction::triggered, this, [this, folder](bool on) {
      // Applied to the tree first and announced second, so listeners see the tree already changed.
      setShown(folder, on);
      emit shownChanged(folder, on);
    });
  }
  return sub->menuAction();
}

void SmartFolderNodes::recount(int unreadTotal) {
  // The unread total comes from the caller and shows at once; the other two counts follow from the
  // worker.
  unread_ = unreadTotal;
  counts_[index(SmartFolder::unread)] = unreadTotal;
  showCaption(SmartFolder::unread);
  countLater();
}

void SmartFolderNodes::countLater() {
  // One count runs at a time; a request that comes in meanwhile only sets again_, so any number of
  // them leads to a single extra run after the current one.
  if (pending_) {
    again_ = true;
    return;
  }
  clsProject* project = project_();
  // With no project, nothing is counted and pending_ stays false.
  if (!project) return;
  pending_ = true;
  // Parented to this object, the watcher deletes itself once its result has been read on this
  // thread.
  auto* job = new QFutureWatcher<SmartCounts>(this);
  connect(job, &QFutureWatcher<SmartCounts>::finished, this, [this, job] {
    job->deleteLater();
    pending_ = false;
    const SmartCounts counts = job->result();
    counts_[index(SmartFolder::starred)] = counts.starred;
    counts_[index(SmartFolder::today)] = counts.todayUnread;
    showCaption(SmartFolder::starred);
    showCaption(SmartFolder::today);
    // exchange clears again_ before the rerun starts, so requests during the rerun can mark it
    // again.
    if (std::exchange(again_, false)) countLater();
  });
  // Side files only, unless one is out of date: well off this thread either way.
  job->setFuture(QtConcurrent::run(workerPool(), [channels = channelsBelow(project->objColItems),
                                                  today = startOfLocalDay(std::time(nullptr))] {
    // The channel list and the start of the local day are taken on this thread when the run
    // starts, not on the worker.
    return countSmartFolders(channels, today);
  }));
}

}  // namespace zp
