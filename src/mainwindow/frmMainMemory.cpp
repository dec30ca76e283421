// The window remembers itself from one run to the next (WindowRecall).
#include "controls/Twips.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/WindowRecall.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {

// Creates the WindowRecall on first use and keeps it for the rest of the run. Because the
// splitters, tree, filter bar and list are captured, they must already exist when this is first
// called.
WindowRecall& frmMain::recall() {
  if (!recall_)
    recall_ = std::make_unique<WindowRecall>(
        this, splVertical_, splHorizontal_, trvProjects_,
        [this](const std::string& key) {
          // With no project, or a key not found in it, the title is an empty string.
          const clsItem* item = project_ ? project_->objColItems.Search(key) : nullptr;
          return item ? item->strTitle : std::string();
        },
        [this] {
          // Measured in pixels each time it is called, so it reflects the current layout. Splitter
          // bar sizes come in twips and are converted with the dpi of their own axis.
          PaneRoom room;
          room.width = splVertical_->width();
          room.height = splVertical_->height();
          room.barWidth = twipsToPixels(splVertical_->SpliterPictureWidth(), logicalDpiX());
          room.barHeight = twipsToPixels(splHorizontal_->SpliterPictureHeight(), logicalDpiY());
          room.filterBar = filterBar_->height();
          room.rowHeight = twipsToPixels(lsmRSS_->model().rowHeight(), logicalDpiY());
          return room;
        });
  return *recall_;
}

void frmMain::restoreWindowPlacement() {
  recall().restorePlacement([this] { layoutWindow(); });
}

// Stores the key of the item being shown, along with the placement.
void frmMain::saveWindowMemory() { recall().save(reading_->shownKey()); }

}  // namespace zp
