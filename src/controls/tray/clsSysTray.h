#pragma once
// The program's icon in the desktop's notification area while the main window
// is minimised, and the mouse actions on that icon as events. Dropping the
// object takes the icon out of the notification area.
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

namespace zp {

class clsSysTray : public QObject {
  Q_OBJECT

 public:
  // The icon's mouse notifications, numbered as the window messages they were.
  enum Notification {
    kLeftButtonDown = 513,
    kLeftButtonUp = 514,
    kLeftButtonDoubleClick = 515,
    kRightButtonDown = 516,
    kRightButtonUp = 517,
    kRightButtonDoubleClick = 518,
  };
  // The longest tool tip that the notification area is given.
  static constexpr int kMaxTipLength = 63;

  // trayAvailable tells whether the desktop has a notification area; it is
  // asked each time the window is minimised.
  explicit clsSysTray(QObject* parent = nullptr, std::function<bool()> trayAvailable =
                                                     &QSystemTrayIcon::isSystemTrayAvailable);

  // The window the icon stands for; not owned, may be destroyed before this.
  void setSourceWindow(QWidget* window) { sourceWindow_ = window; }
  QWidget* SourceWindow() const { return sourceWindow_; }

  void setIcon(const QIcon& icon) { ChangeIcon(icon); }
  QIcon Icon() const { return icon_; }

  void setToolTip(const QString& tip) { ChangeToolTip(tip); }
  // The tool tip as last set, uncut.
  QString ToolTip() const { return toolTip_; }

  // Whether a left double-click restores the window before DblClick is raised.
  void setDefaultDblClk(bool value) { defaultDblClk_ = value; }
  bool DefaultDblClk() const { return defaultDblClk_; }

  // Replaces the icon in the notification area.
  void ChangeIcon(const QIcon& picNewIcon);
  // Stores the text and gives its first 63 characters to the notification
  // area; a minimised source window also takes the text as its caption.
  void ChangeToolTip(const QString& strNewTip);
  // Puts the icon into the notification area.
  void IconInSysTray();
  // Takes the icon out; harmless when it is not there.
  void RemoveFromSysTray();
  // Puts the icon into the notification area and hides the source window,
  // which also takes it off the task bar. On a desktop without a notification
  // area the window stays minimised on the task bar, where the user can get
  // it back, and no icon is added.
  void MinToSysTray();

  // Whether the icon is in the notification area.
  bool isInSysTray() const { return trayIcon_.isVisible(); }
  // The tool tip as the notification area shows it.
  QString shownToolTip() const { return trayIcon_.toolTip(); }

  // Raises the event for one notification of the icon, with intShift the
  // keyboard state (1 shift, 2 control, 4 alt). A notification that arrives
  // while the handler of another one runs is dropped.
  void notify(Notification message, int intShift = 0);
  // One activation of the icon as the notification area reports it: a click
  // gives a button going down and up (left for Trigger, right for Context), a
  // double click a left double-click. Also the way to act on the icon in tests.
  void activate(QSystemTrayIcon::ActivationReason reason);

 signals:
  // intButton: 1 left, 2 right. sngX and sngY: the pointer's place on the
  // screen in pixels when the notification came.
  void DblClick(int intButton, int intShift, float sngX, float sngY);
  void MouseDown(int intButton, int intShift, float sngX, float sngY);
  void MouseUp(int intButton, int intShift, float sngX, float sngY);

 private:
  void restoreSourceWindow();

  QPointer<QWidget> sourceWindow_;
  QSystemTrayIcon trayIcon_;
  QIcon icon_;
  QString toolTip_;
  bool defaultDblClk_ = true;
  bool busy_ = false;
  std::function<bool()> trayAvailable_;
};

}  // namespace zp
