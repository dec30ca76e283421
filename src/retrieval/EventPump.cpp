/*
 * Keeps one installed pump in a file-local pointer; letEventsRun does nothing while none is
 * installed.
 */
#include "retrieval/EventPump.h"

namespace zp {

namespace {
EventPump* installedPump = nullptr;
}  // namespace

EventPump::~EventPump() = default;

void setEventPump(EventPump* pump) { installedPump = pump; }

void letEventsRun() {
  if (installedPump) installedPump->processEvents();
}

}  // namespace zp
