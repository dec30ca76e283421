#pragma once
#include <string>
#include <string_view>

namespace zp {

// What a reader reads of an HTML fragment: its text, with entities decoded,
// script and style left out, and runs of white space folded to one blank.
// Text without markup comes back with its white space folded. UTF-8.
std::string htmlToPlainText(std::string_view html);

}  // namespace zp
