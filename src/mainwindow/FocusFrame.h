#pragma once
// A frame drawn around whichever of the window's parts holds the keyboard
// focus (tree, news list, reading pane), so that after Tab the user sees
// where the keys go. It lies over the part and lets the mouse through.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace zp {

class FocusFrame : public QWidget {
  Q_OBJECT
 public:
  // parts: the window's children the frame goes around.
  FocusFrame(QList<QWidget*> parts, QWidget* window);
  // The part framed now, or nullptr.
  QWidget* framed() const { return framed_; }
  // Follows the framed part's place after the window laid it out.
  void follow();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void focusMoved(QWidget* now);

  QList<QWidget*> parts_;
  QPointer<QWidget> framed_;
};

}  // namespace zp
