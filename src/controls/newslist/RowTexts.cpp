#include "controls/newslist/RowTexts.h"

#include <string>

namespace zp {

void RowTexts::set(Field field, std::string_view value) {
  if (!block_ && value.empty()) return;
  // Copied out first: value may lie in the block it replaces.
  const std::string copy(value);
  std::array<std::string_view, count> all;
  for (unsigned f = 0; f < count; ++f) all[f] = f == field ? copy : get(static_cast<Field>(f));
  assign(all);
}

void RowTexts::assign(const std::array<std::string_view, count>& texts) {
  std::size_t bytes = 0;
  for (std::string_view text : texts) bytes += text.size();
  if (bytes == 0) {
    block_.reset();
    return;
  }
  auto block = std::make_unique_for_overwrite<char[]>(count * sizeof(std::uint32_t) + bytes);
  char* at = block.get() + count * sizeof(std::uint32_t);
  for (unsigned f = 0; f < count; ++f) {
    const auto n = static_cast<std::uint32_t>(texts[f].size());
    std::memcpy(block.get() + f * sizeof n, &n, sizeof n);
    if (n) std::memcpy(at, texts[f].data(), n);
    at += n;
  }
  block_ = std::move(block);  // the old block goes after the texts taken from it
}

}  // namespace zp
