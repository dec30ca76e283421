#pragma once
// How the core lets the window handle its pending events while it waits, so
// that a download keeps the window responsive without a second thread.
namespace zp {

class EventPump {
 public:
  virtual ~EventPump();
  // Handles the events that are pending now and returns; never waits for new
  // ones. May re-enter the core (a timer tick or a click can start another
  // download), so callers must expect their state to change across the call.
  virtual void processEvents() = 0;
};

// Installs the pump that letEventsRun() calls. Not owned: the pump must
// outlive its installation. nullptr restores the default, which does nothing.
void setEventPump(EventPump* pump);
// Calls the installed pump once.
void letEventsRun();

}  // namespace zp
