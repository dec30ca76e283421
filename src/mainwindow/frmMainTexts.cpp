// The window's texts from the catalogue, and its pictures.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "controls/header/InfoHeader.h"
#include "feed/NewsListView.h"
#include "language/colLanguage.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/frmMain.h"

// Registers the pictures resource outside any namespace, as Q_INIT_RESOURCE needs; the :/pictures/
// paths below rely on it.
void zpInitPictureResources() { Q_INIT_RESOURCE(pictures); }

namespace zp {
namespace {

// Replaces a text by the catalogue's entry, the current text being the default.
QString translated(int id, const QString& current) {
  // Looks up id in the catalogue's frmMain section; a missing entry keeps current.
  return QString::fromStdString(objLanguage().searchItem("frmMain", id, current.toStdString()));
}

// The six design pictures, in picture-index order.
const char* const kTreePictures[] = {
    ":/pictures/tree-new-news.png",     ":/pictures/tree-read-news.png",
    ":/pictures/tree-channel.png",      ":/pictures/tree-folder.png",
    ":/pictures/tree-channel-news.png", ":/pictures/tree-web-page.png"};
// The seven toolbar pictures: new, modify, delete, first, last, previous, next.
const char* const kButtonPictures[] = {
    ":/pictures/toolbar-new.png",    ":/pictures/toolbar-modify.png",
    ":/pictures/toolbar-delete.png", ":/pictures/toolbar-first.png",
    ":/pictures/toolbar-last.png",   ":/pictures/toolbar-previous.png",
    ":/pictures/toolbar-next.png"};

// Renders the icon at size by size pixels and wraps that single pixmap, so the result holds only
// that size.
QIcon scaledTo(const QIcon& icon, int size) { return QIcon(icon.pixmap(size, size)); }

}  // namespace

// Each text set by the builder is replaced by its catalogue entry. The New button copies button
// 1's tool tip, and the Rename item copies the command's text only after menus_ has loaded its own
// texts, so that order matters.
void frmMain::loadTexts() {
  lblHeader_->setCaption(translated(27, lblHeader_->Caption()));
  mnuProjectNewAction_->setText(translated(2, mnuProjectNewAction_->text()));
  mnuEditNewFolder_->setText(translated(35, mnuEditNewFolder_->text()));
  mnuEditNewRSS_->setText(translated(36, mnuEditNewRSS_->text()));
  mnuEditNewPageWeb_->setText(translated(37, mnuEditNewPageWeb_->text()));
  mnuProjectUpdate_->setText(translated(3, mnuProjectUpdate_->text()));
  mnuProjectDrop_->setText(translated(4, mnuProjectDrop_->text()));
  buttons_[1]->setToolTip(translated(5, buttons_[1]->toolTip()));
  newButton_->setToolTip(buttons_[1]->toolTip());
  buttons_[2]->setToolTip(translated(6, buttons_[2]->toolTip()));
  buttons_[3]->setToolTip(translated(7, buttons_[3]->toolTip()));
  loadReadingTexts();
  loadSearchTexts();
  loadRefreshTexts();
  organiser_->loadTexts();
  menus_->loadTexts();
  mnuRename_->setText(menus_->action(Command::Rename)->text());
}

// There are two tree sets: imlRSS0_ at 32 pixels from the files, and imlRSS1_ scaled down from
// those to 16 pixels. The toolbar pictures are 16 pixels.
void frmMain::loadImages() {
  imlRSS0_.clear();
  for (const char* path : kTreePictures) imlRSS0_.push_back(scaledTo(QIcon(path), 32));
  imlRSS1_.clear();
  for (const QIcon& icon : imlRSS0_) imlRSS1_.push_back(scaledTo(icon, 16));
  imlButtons_.clear();
  for (const char* path : kButtonPictures) imlButtons_.push_back(scaledTo(QIcon(path), 16));
}

// Indexes are one-based: 1 is the first picture of the 16-pixel set when iconSet_ is 1, else of
// the 32-pixel set. Any index outside the set gives an empty icon.
QIcon frmMain::picture(int index) const {
  const QList<QIcon>& set = iconSet_ == 1 ? imlRSS1_ : imlRSS0_;
  return index >= 1 && index <= set.size() ? set[index - 1] : QIcon();
}

// Worked example: buttons 1 to 3 take pictures 1 to 3 (new, modify, delete); button 5 takes 4, the
// first picture; 6 takes previous, 7 next, and 8 takes 5, the last. Slot 0 is unused and button 4
// is skipped.
void frmMain::loadButtons() {
  // Button index -> picture index of imlButtons; 4 is the separator.
  constexpr int kButtonPicture[] = {0, 1, 2, 3, 0, 4, 6, 7, 5};
  for (int i = 1; i <= 8; ++i) {
    if (i == 4 || kButtonPicture[i] > imlButtons_.size()) continue;
    buttons_[static_cast<size_t>(i)]->setIcon(imlButtons_[kButtonPicture[i] - 1]);
  }
  newButton_->setIcon(buttons_[1]->icon());
}

}  // namespace zp
