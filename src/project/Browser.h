#pragma once
#include <string>

namespace zp {

// What the project asks of the reading pane.
class Browser {
 public:
  virtual ~Browser() = default;
  // Shows an address or a file path.
  virtual void navigate(const std::string& address) = 0;
};

}  // namespace zp
