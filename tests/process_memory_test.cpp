// Memory freed in many small pieces goes back to the system when asked,
// even where the allocator cannot give it back by itself: a piece still in
// use after them keeps the heap's end in place.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/ProcessMemory.h"

namespace zp {
namespace {

// The process's resident memory in MB, from /proc.
double residentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return -1;
}

TEST(ProcessMemory, FreedPiecesGoBackWhenAsked) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator holds freed memory in its quarantine";
#endif
  ASSERT_GT(residentMb(), 0);
  std::vector<std::unique_ptr<char[]>> pieces;
  for (int i = 0; i < 200'000; ++i) {
    pieces.push_back(std::make_unique<char[]>(500));
    pieces.back()[0] = 1;  // touched: resident
  }
  auto pin = std::make_unique<char[]>(500);  // after them: the heap cannot shrink from its end
  pin[0] = 1;
  const double held = residentMb();
  pieces.clear();
  pieces.shrink_to_fit();
  returnFreedMemory();
  EXPECT_LT(residentMb(), held - 50) << "about 100 MB freed, " << held << " MB resident before";
}

}  // namespace
}  // namespace zp
