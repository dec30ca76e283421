// The background refresh: at every tick, each channel the schedule finds due
// is handed to the refresh engine; with none due the tick does nothing.
#include <QLabel>
#include <unordered_map>

#include "mainwindow/ChannelNodes.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "mainwindow/frmMain.h"
#include "project/ChannelRefresh.h"
#include "project/clsItem.h"

namespace zp {

void frmMain::buildScheduleControls() {
  schedule_ = new WindowSchedule(this);
  // The right end of the status line: when the shown channel was refreshed
  // and is due next.
  lblSchedule_ = new QLabel(lblStatus_);
  lblSchedule_->setTextFormat(Qt::PlainText);
  lblSchedule_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblSchedule_->setAttribute(Qt::WA_TransparentForMouseEvents);
  channelNodes_->setScheduleText(
      [this](const std::string& key) { return schedule_->describe(key); });
}

void frmMain::setRefreshMinutes(int minutes) {
  settings_.refreshMinutes = minutes;
  schedule_->setDefaultInterval(std::chrono::minutes(minutes));
  showSchedule();
}

void frmMain::showSchedule() {
  const clsItem* shown = project_ ? project_->objColItems.Search(reading_->shownKey()) : nullptr;
  lblSchedule_->setText(
      shown && shown->intType == kChannel ? schedule_->describe(shown->strKey) + "  " : QString());
  lblSchedule_->setGeometry(lblStatus_->rect());
}

void frmMain::refreshNextChannel() {
  // The walk pauses while many channels are refreshed at once, and leaves
  // the cache files being marked read on a worker alone.
  if (!project_ || closing_ || refresh_->running() || bulkMarks_ > 0) return;
  const std::vector<std::string> due = schedule_->takeDue(
      project_->objColItems, [this](const std::string& key) { return refresh_->asked(key); });
  if (!due.empty()) {
    std::unordered_map<std::string, ChannelParticulars> channels;
    for (ChannelParticulars& channel : channelsBelow(project_->objColItems))
      channels.emplace(channel.key, std::move(channel));
    std::vector<ChannelParticulars> handed;
    for (const std::string& key : due)
      if (auto it = channels.find(key); it != channels.end()) handed.push_back(it->second);
    refresh_->refreshDue(handed);
  }
  if (!readOnly_) schedule_->saveIfChanged();
  showSchedule();
}

}  // namespace zp
