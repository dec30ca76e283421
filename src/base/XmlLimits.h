#pragma once
// Checks made before a document reaches libxml2, for what its parser handles
// badly: libxml2 2.9 looks for duplicate attributes by comparing every pair,
// so an element with 50,000 attributes takes seconds.
#include <cstddef>
#include <string_view>

namespace zp {

// More attributes on one element than any real document carries.
inline constexpr std::size_t kMaxAttributesPerElement = 1024;

// True when some start tag of the document carries more than max attributes.
// A scan of the bytes that skips comments, CDATA sections, processing
// instructions and declarations; linear in the size of the document.
bool hasElementWithMoreAttributes(std::string_view document,
                                  std::size_t max = kMaxAttributesPerElement);

}  // namespace zp
