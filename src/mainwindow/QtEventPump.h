#pragma once
#include "retrieval/EventPump.h"

namespace zp {

// Lets the window's pending events run while the core waits for a transfer.
class QtEventPump : public EventPump {
 public:
  void processEvents() override;
};

}  // namespace zp
