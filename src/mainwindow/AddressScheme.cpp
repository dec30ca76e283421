#include "mainwindow/AddressScheme.h"

#include <algorithm>
#include <array>

namespace zp {
namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "file://"};

// ASCII-only lowering, with no locale involved, so other bytes compare unchanged.
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return p == asciiLower(t); });
}

}  // namespace

bool hasAddressScheme(std::string_view strURL) {
  return std::any_of(kSchemes.begin(), kSchemes.end(), [strURL](std::string_view scheme) {
    return startsWithIgnoringCase(strURL, scheme);
  });
}

std::string withAddressScheme(std::string_view strURL) {
  if (hasAddressScheme(strURL)) return std::string(strURL);
  return "http://" + std::string(strURL);
}

}  // namespace zp
