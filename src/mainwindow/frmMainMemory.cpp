// The window remembers itself from one run to the next (WindowRecall).
#include "mainwindow/WindowRecall.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {

WindowRecall& frmMain::recall() {
  if (!recall_)
    recall_ = std::make_unique<WindowRecall>(
        this, splVertical_, splHorizontal_, trvProjects_, [this](const std::string& key) {
          const clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
          return item ? item->strTitle : std::string();
        });
  return *recall_;
}

void frmMain::restoreWindowPlacement() {
  recall().restorePlacement([this] { layoutWindow(); });
}

void frmMain::saveWindowMemory() { recall().save(reading_->shownKey()); }

}  // namespace zp
