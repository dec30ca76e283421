#pragma once
// The notification pop-up: a small frameless window at the bottom right of the
// work area that rises (or fades) into view, stays for some seconds and sinks
// (or fades) out, then closes. The program keeps one of them at a time.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/popup/AlertGeometry.h"
#include "controls/popup/AlertMotion.h"
#include "controls/popup/AlertNews.h"
#include "controls/popup/AlertPainting.h"

namespace zp {

class frmAlert : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTickMilliseconds = 10;

  // The process-wide pop-up, created (hidden, placed below the work area) when
  // there is none. It deletes itself when it closes, and the next call makes a
  // new one; do not keep the reference across the event loop.
  static frmAlert& instance();
  // The current pop-up, or nullptr when none is open.
  static frmAlert* existingInstance();
  // Closes and deletes the current pop-up, if any; for shutdown. Must not be
  // called from within the pop-up's own handlers.
  static void closeInstance();

  // Shows SMessage for DisplaySeconds (0: until clicked, with a hint to click;
  // below 0: until closeActivate, clicks ignored). bFade fades instead of
  // sliding; bAutoFit fits the height to the message; bRectFrame draws a
  // rectangular frame instead of rounded corners; iBackColor is a 0x00BBGGRR
  // colour; bTubeFill selects the tube fill instead of the corner fill. May be
  // called again while shown: the countdown restarts with the new text.
  void DisplayMessage(const QString& SMessage, int32_t DisplaySeconds, bool bFade, bool bAutoFit,
                      bool bRectFrame, uint32_t iBackColor, bool bTubeFill);

  // Lists news for seconds (as DisplayMessage takes them), sliding in with
  // the corner fill and rounded corners on backColor, wider than a message
  // so that titles read. A click on a title or on "mark all read" says so
  // (titleChosen, markAllReadChosen) and ends the display.
  void DisplayNews(const AlertNews& news, int32_t seconds, uint32_t backColor);
  // The news listed now; empty when a plain message shows.
  const AlertNews& shownNews() const { return news_; }
  // Where the title of index, and the "mark all read" link, are drawn; empty
  // when there is none.
  QRect newsTitleRect(int index) const;
  QRect markAllReadRect() const { return markAllRect_; }

  // true ends the display from the next tick on, even when clicks are ignored.
  void setCloseActivate(bool value);
  bool CloseActivate() const { return false; }

  // 0 plain colours, 1 gradients, 2 gradients and window opacity.
  int capability() const { return capability_; }
  const AlertMotion& motion() const { return motion_; }
  const AlertLimits& limits() const { return limits_; }
  // The text shown, with the click hint when there is one.
  QString shownMessage() const { return message_; }
  // Where the title and the message are drawn, in pixels.
  QRect titleRect() const { return titleRect_; }
  QRect messageRect() const { return messageRect_; }
  QRect iconRect() const { return iconRect_; }

 signals:
  void titleChosen(int index);
  void markAllReadChosen();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  frmAlert();
  ~frmAlert() override;

  void onTick();
  void apply(const AlertStep& step);
  void layoutContents();
  void placeAtTop();
  // Rounded corners cut the window's shape; a rectangular frame keeps it whole.
  void updateShape();
  QFont titleFont() const;
  QFont linkFont() const;
  // The news lines below the message: titles, "and N more", the link.
  void layoutNews();
  void paintNews(QPainter& painter);
  // The link under a point: a title's index, kMarkAllHit, or -1 for none.
  int linkAt(const QPoint& at) const;
  static constexpr int kMarkAllHit = -2;

  static frmAlert* current_;

  double dpiX_ = 96.0, dpiY_ = 96.0;
  int capability_ = 0;
  AlertLimits limits_;
  int32_t leftTwips_ = 0;
  int32_t widthTwips_ = alert::kWindow.width;
  int32_t heightTwips_ = alert::kWindow.height;
  AlertMotion motion_;
  QTimer timer_;
  QString message_;
  QColor backColor_;
  AlertFill fill_ = AlertFill::Corner;
  AlertFrame frame_ = AlertFrame::Rounded;
  QRect iconRect_, titleRect_, messageRect_;
  AlertNews news_;
  std::vector<QRect> newsRects_;  // by title
  QRect moreRect_, markAllRect_;
};

}  // namespace zp
