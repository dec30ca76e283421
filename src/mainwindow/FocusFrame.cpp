#include "mainwindow/FocusFrame.h"

#include <QApplication>
#include <QPainter>

namespace zp {
namespace {

constexpr int kWidth = 2;

}  // namespace

FocusFrame::FocusFrame(QList<QWidget*> parts, QWidget* window)
    : QWidget(window), parts_(std::move(parts)) {
  setObjectName("focusFrame");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { focusMoved(now); });
}

void FocusFrame::focusMoved(QWidget* now) {
  // A popup menu or a dialog takes the focus for a while: the frame stays
  // where it was until the focus is somewhere else in this window.
  if (!now || now->window() != window()) return;
  framed_ = nullptr;
  for (QWidget* part : parts_)
    if (part == now || part->isAncestorOf(now)) framed_ = part;
  follow();
}

void FocusFrame::follow() {
  if (!framed_) {
    hide();
    return;
  }
  setGeometry(framed_->geometry());
  // A mask keeps the inside free for the part's own painting.
  const QRegion outer(rect());
  setMask(outer.subtracted(QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth))));
  show();
  raise();
  update();
}

void FocusFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

}  // namespace zp
