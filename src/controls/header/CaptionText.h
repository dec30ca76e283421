#pragma once
// The header's caption in its two forms: as typed, with "|" where a new line
// starts, and as shown, with CR LF line breaks.
#include <string>
#include <string_view>

namespace zp {

// The caption as shown on several lines: every "|" becomes CR LF. A text
// without "|" comes back unchanged.
std::string DoMultiLining(std::string_view sText);

// The caption back on one line: every LF is dropped and every CR becomes "|".
std::string RemoveCRLF(std::string_view sText);

}  // namespace zp
