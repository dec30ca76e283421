#pragma once
#include <iosfwd>

namespace zp {

// Writes the news page's embedded stylesheet, from "<STYLE>" to "</STYLE>",
// every line ending in CR LF.
void writeNewsPageStyle(std::ostream& out);

}  // namespace zp
