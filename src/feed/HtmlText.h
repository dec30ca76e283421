#pragma once
#include <string>
#include <string_view>

namespace zp {

// What a reader reads of an HTML fragment: its text, with entities decoded,
// script and style left out, and runs of white space folded to one blank.
// Text without markup comes back with its white space folded. UTF-8.
std::string htmlToPlainText(std::string_view html);

// The text without what HTML cannot carry as it is, so that written into a
// page it reads back the same: control characters other than tab, line feed
// and form feed, and the noncharacters U+FDD0..U+FDEF and U+xFFFE, U+xFFFF
// (which a parser reads as U+FFFD) are dropped; a carriage return (read as a
// line feed) becomes one. Bytes that are not UTF-8 become U+FFFD, so the
// result is always valid UTF-8.
std::string carriableText(std::string_view utf8);

}  // namespace zp
