/*
 * Each call lets pending Qt events run for at most 20 milliseconds.
 */
#include "mainwindow/QtEventPump.h"

#include <QCoreApplication>

namespace zp {

void QtEventPump::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }

}  // namespace zp
