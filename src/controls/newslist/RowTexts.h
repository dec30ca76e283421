#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace zp {

// A row's seven texts in one block of their own: the lengths, then the
// bytes. A list holds a hundred thousand rows; seven strings each cost
// several times their texts in headers and allocations.
class RowTexts {
 public:
  enum Field : unsigned { key, caption, subCaption, description, tag, source, thumbnail, count };
  std::string_view get(Field field) const {
    if (!block_) return {};
    std::uint32_t at = 0;
    for (unsigned f = 0; f < field; ++f) at += length(f);
    return {data() + at, length(field)};
  }
  void set(Field field, std::string_view value);
  // Every text at once, in the order of Field.
  void assign(const std::array<std::string_view, count>& texts);

 private:
  std::uint32_t length(unsigned field) const {
    std::uint32_t n;
    std::memcpy(&n, block_.get() + field * sizeof n, sizeof n);
    return n;
  }
  const char* data() const { return block_.get() + count * sizeof(std::uint32_t); }
  std::unique_ptr<char[]> block_;  // none while every text is empty
};

}  // namespace zp
