// Placing the panes from the splitters' positions, and the tray.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cmath>

#include "controls/Twips.h"
#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/splitter/SpliterHorizontal.h"
#include "controls/splitter/SpliterVertical.h"
#include "controls/tray/clsSysTray.h"
#include "mainwindow/FocusFrame.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/WindowMenus.h"
#include "mainwindow/WindowRecall.h"
#include "mainwindow/frmMain.h"

namespace zp {
namespace {

// Geometry of a widget in twips, set and read through the logical dpi.
struct Twips {
  double dpiX, dpiY;
  double left(const QWidget* w) const { return pixelsToTwips(w->x(), dpiX); }
  double top(const QWidget* w) const { return pixelsToTwips(w->y(), dpiY); }
  double width(const QWidget* w) const { return pixelsToTwips(w->width(), dpiX); }
  double height(const QWidget* w) const { return pixelsToTwips(w->height(), dpiY); }
  // Places w; a negative size is refused, as a control refuses it.
  bool place(QWidget* w, double l, double t, double wi, double he) const {
    if (wi < 0 || he < 0) return false;
    w->setGeometry(twipsToPixels(l, dpiX), twipsToPixels(t, dpiY), twipsToPixels(wi, dpiX),
                   twipsToPixels(he, dpiY));
    return true;
  }
};

}  // namespace

void frmMain::layoutWindow() {
  if (isMinimized()) {
    if (objSysTray_) objSysTray_->MinToSysTray();
    return;
  }
  const Twips tw{static_cast<double>(logicalDpiX()), static_cast<double>(logicalDpiY())};
  const double scaleWidth = tw.width(this), scaleHeight = tw.height(this);
  const double statusHeight = tw.height(lblStatus_);

  // The menu bar, the toolbar and the header span the top; their heights are fixed.
  QMenuBar* menuBar = menus_ ? menus_->menuBar() : nullptr;
  const double menuHeight = menuBar ? pixelsToTwips(menuBar->sizeHint().height(), tw.dpiY) : 0;
  if (menuBar) tw.place(menuBar, 0, 0, scaleWidth, menuHeight);
  tw.place(tlbMain_, 0, menuHeight, scaleWidth, tw.height(tlbMain_));
  tw.place(lblHeader_, 0, tw.top(tlbMain_) + tw.height(tlbMain_), scaleWidth,
           tw.height(lblHeader_));

  // Each step on its own: one that cannot be placed is skipped.
  double vTop = tw.top(tlbMain_) + tw.height(tlbMain_) + tw.height(lblHeader_);
  double vHeight = std::round(scaleHeight - vTop - statusHeight);
  if (vHeight >= 0) {
    splVertical_->move(0, twipsToPixels(vTop, tw.dpiY));
    splVertical_->Resize(static_cast<int>(std::round(scaleWidth)), static_cast<int>(vHeight));
  }
  // The bars stay behind the panes: the panes leave the bars' strips free,
  // and the bars must not take the panes' mouse input.
  splVertical_->lower();

  double hLeft =
      tw.left(splVertical_) + splVertical_->SpliterLeft() + splVertical_->SpliterPictureWidth();
  double hWidth = std::round(scaleWidth - hLeft);
  if (hWidth >= 0) {
    splHorizontal_->move(twipsToPixels(hLeft, tw.dpiX), splVertical_->y());
    splHorizontal_->Resize(static_cast<int>(hWidth),
                           static_cast<int>(std::round(tw.height(splVertical_))));
  }
  splHorizontal_->lower();

  tw.place(trvProjects_, tw.left(splVertical_), tw.top(splVertical_), splVertical_->SpliterLeft(),
           tw.height(splVertical_));
  // The filter field heads the list's part.
  const double barHeight = tw.height(filterBar_);
  tw.place(filterBar_, tw.left(splHorizontal_), tw.top(splHorizontal_),
           scaleWidth - tw.left(splHorizontal_), barHeight);
  tw.place(lsmRSS_, tw.left(splHorizontal_), tw.top(splHorizontal_) + barHeight,
           scaleWidth - tw.left(splHorizontal_), splHorizontal_->SpliterTop() - barHeight);
  double paneTop = tw.top(splHorizontal_) + splHorizontal_->SpliterTop() +
                   splHorizontal_->SpliterPictureHeight();
  tw.place(brwRSS_, tw.left(lsmRSS_), paneTop, tw.width(lsmRSS_),
           scaleHeight - paneTop - statusHeight);
  tw.place(lblStatus_, tw.left(splVertical_), tw.top(splVertical_) + tw.height(splVertical_),
           tw.width(splVertical_), statusHeight);
  lblStatus_->raise();
  if (lblSchedule_) lblSchedule_->setGeometry(lblStatus_->rect());
  if (focusFrame_) focusFrame_->follow();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutWindow();
  // The dividers keep the shares put back until the user moves one.
  if (recall_ && recall_->fitDividers()) layoutWindow();
}

void frmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Hiding the window from inside its own state change upsets some window
  // managers: the layout, which hands a minimised window to the tray, runs next.
  if (event->type() == QEvent::WindowStateChange)
    QTimer::singleShot(0, this, &frmMain::layoutWindow);
}

void frmMain::onTrayDblClick(int) {
  setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
  show();
}

void frmMain::bringToFront() {
  if (closing_) return;
  if (!isVisible() && objSysTray_) objSysTray_->RemoveFromSysTray();
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

// Some desktops never report a double click on a tray icon: there a single
// left click is the only way back to a window hidden in the tray.
void frmMain::onTrayMouseUp(int button) {
  if (button != 1 || isVisible()) return;
  objSysTray_->RemoveFromSysTray();
  onTrayDblClick(button);
}

void frmMain::onTrayMouseDown(int button) {
  if (button == 2 && menusPopUp_) mnuSysTray_->popup(QCursor::pos());
}

}  // namespace zp
