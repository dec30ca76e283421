// Retention at start-up: every channel's cache file thinned to its limits on
// a worker, once; the tree's counts and the lists shown follow when it is done.
#include <QFutureWatcher>
#include <QtConcurrent>
#include <ctime>

#include "controls/newslist/ListMultiple.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/Reading.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "project/ChannelRetention.h"
#include "project/Settings.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {

void frmMain::applyRetentionSettings(const Settings& settings) { setRetentionSettings(settings); }

void frmMain::trimChannelsAtStart() {
  if (!project_ || readOnly_) return;
  auto* job = new QFutureWatcher<std::vector<ChannelTrimmed>>(this);
  connect(job, &QFutureWatcher<std::vector<ChannelTrimmed>>::finished, this, [this, job] {
    job->deleteLater();
    if (!project_ || closing_ || job->result().empty()) return;
    channelNodes_->recount();
    smartNodes_->recount();
    const std::string shown = reading_->shownKey();
    bool listed = false;  // in the folder or smart folder shown
    for (const ChannelTrimmed& trimmed : job->result()) {
      if (trimmed.key == shown) reading_->reloadShownChannel(lsmRSS_->SelectedIndex() < 0);
      listed = listed || listsChannel(shown, trimmed.key);
    }
    if (listed) reading_->reloadManyChannels();
  });
  job->setFuture(QtConcurrent::run(workerPool(), [channels = channelsBelow(project_->objColItems)] {
    return trimChannels(channels, std::time(nullptr));
  }));
}

}  // namespace zp
