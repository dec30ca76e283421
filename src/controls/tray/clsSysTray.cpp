#include "controls/tray/clsSysTray.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTextDocument>

#include "controls/PlainToolTip.h"

namespace zp {

namespace {

int shiftState(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

// Cut to at most max UTF-16 units without splitting a surrogate pair.
QString cutTip(const QString& text, int max) {
  QString cut = text.left(max);
  if (cut.size() < text.size() && !cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
  return cut;
}

}  // namespace

clsSysTray::clsSysTray(QObject* parent, std::function<bool()> trayAvailable)
    : QObject(parent), trayIcon_(this), trayAvailable_(std::move(trayAvailable)) {
  connect(&trayIcon_, &QSystemTrayIcon::activated, this, &clsSysTray::activate);
}

void clsSysTray::ChangeIcon(const QIcon& picNewIcon) {
  icon_ = picNewIcon;
  trayIcon_.setIcon(picNewIcon);
}

void clsSysTray::ChangeToolTip(const QString& strNewTip) {
  toolTip_ = strNewTip;
  // Markup only where the text would be read as markup: not every
  // notification area renders it.
  const QString cut = cutTip(strNewTip, kMaxTipLength);
  trayIcon_.setToolTip(Qt::mightBeRichText(cut) ? plainToolTip(cut) : cut);
  if (sourceWindow_ && sourceWindow_->isMinimized()) sourceWindow_->setWindowTitle(strNewTip);
}

void clsSysTray::IconInSysTray() { trayIcon_.show(); }

void clsSysTray::RemoveFromSysTray() { trayIcon_.hide(); }

void clsSysTray::MinToSysTray() {
  if (!trayAvailable_ || !trayAvailable_()) return;
  IconInSysTray();
  if (sourceWindow_) sourceWindow_->hide();
}

void clsSysTray::activate(QSystemTrayIcon::ActivationReason reason) {
  const int shift = shiftState(QGuiApplication::queryKeyboardModifiers());
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      notify(kLeftButtonDown, shift);
      notify(kLeftButtonUp, shift);
      break;
    case QSystemTrayIcon::Context:
      notify(kRightButtonDown, shift);
      notify(kRightButtonUp, shift);
      break;
    case QSystemTrayIcon::DoubleClick:
      notify(kLeftButtonDoubleClick, shift);
      break;
    default:
      break;
  }
}

void clsSysTray::notify(Notification message, int intShift) {
  // A handler may run a nested event loop (the tray menu does); whatever the
  // icon reports meanwhile is dropped rather than handled inside it.
  if (busy_) return;
  busy_ = true;
  // The handler may also end the program and drop this object (the tray
  // menu's exit entry does).
  const QPointer<clsSysTray> alive(this);
  const QPointF at = QCursor::pos();
  const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
  switch (message) {
    case kLeftButtonDown:
      emit MouseDown(1, intShift, x, y);
      break;
    case kLeftButtonUp:
      emit MouseUp(1, intShift, x, y);
      break;
    case kLeftButtonDoubleClick:
      if (defaultDblClk_) restoreSourceWindow();
      emit DblClick(1, intShift, x, y);
      break;
    case kRightButtonDown:
      emit MouseDown(2, intShift, x, y);
      break;
    case kRightButtonUp:
      emit MouseUp(2, intShift, x, y);
      break;
    case kRightButtonDoubleClick:
      emit DblClick(2, intShift, x, y);
      break;
  }
  if (alive) busy_ = false;
}

void clsSysTray::restoreSourceWindow() {
  if (sourceWindow_) sourceWindow_->showMaximized();  // shown again, so back on the task bar
  RemoveFromSysTray();
}

}  // namespace zp
