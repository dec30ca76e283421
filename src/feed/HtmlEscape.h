#pragma once
// Escaping of text that the news page writes into HTML. Both forms escape the
// same five characters (& < > " '), so a value is safe wherever it lands: in
// element content and in an attribute value quoted with either quote. UTF-8
// in, UTF-8 out; every other byte, non-ASCII included, passes unchanged.
#include <string>
#include <string_view>

namespace zp {

// Plain text as HTML element content.
std::string escapeHtml(std::string_view text);
// A value to be written between single or double quotes of an attribute.
std::string escapeAttribute(std::string_view value);
// Appends escapeHtml(text) to out; the hot path of the page writer and the
// sanitiser, which build one large page.
void appendEscapedHtml(std::string& out, std::string_view text);

}  // namespace zp
