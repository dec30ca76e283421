#include "project/ItemKeys.h"

namespace zp {

std::string newItemKey() {
  static long counter = 0;  // one thread only: the window's
  return "RSS" + std::to_string(++counter);
}

}  // namespace zp
