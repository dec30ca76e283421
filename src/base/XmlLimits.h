#pragma once
// Checks made before a document reaches libxml2, for what its parser handles
// badly: libxml2 2.9 looks for duplicate attributes by comparing every pair,
// so an element with 50,000 attributes takes seconds.
#include <cstddef>
#include <string_view>

namespace zp {

// More attributes on one element than any real document carries.
inline constexpr std::size_t kMaxAttributesPerElement = 1024;

// How deep elements may nest; libxml2's own limit is 256 (without
// XML_PARSE_HUGE, which lifts every other limit too). The project file takes
// two levels a folder, so with 256 a tree of folders 128 deep would save but
// not load again, and an OPML import alone brings up to 254.
inline constexpr unsigned kMaxElementDepth = 1024;

// True when some start tag of the document carries more than max attributes.
// A scan of the bytes that skips comments, CDATA sections, processing
// instructions and declarations; linear in the size of the document.
bool hasElementWithMoreAttributes(std::string_view document,
                                  std::size_t max = kMaxAttributesPerElement);

}  // namespace zp
