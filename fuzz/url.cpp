// URL resolution: the reference is the input up to the first line feed, the
// base what follows it. A result is printable ASCII and final: resolved again,
// against any base, it stays as it is.
#include "FuzzSupport.h"
#include "base/UrlResolve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = zp::fuzz::asText(data, size);
  size_t cut = text.find('\n');
  std::string_view reference = text.substr(0, cut);
  std::string_view base = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);

  std::string resolved = zp::resolveUrl(reference, base);
  for (char c : resolved) {
    if (c <= 0x20 || c >= 0x7F) zp::fuzz::fail("resolved URL is not printable ASCII", resolved);
  }
  if (resolved.empty()) return 0;
  std::string again = zp::resolveUrl(resolved, "");
  if (again != resolved) zp::fuzz::fail("resolving the result again changes it", resolved, again);
  again = zp::resolveUrl(resolved, base);
  if (again != resolved) zp::fuzz::fail("the result depends on the base again", resolved, again);
  return 0;
}
