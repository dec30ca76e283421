/*
 * Escapes the five HTML-special characters, copying each unescaped run in one append; escapeHtml
 * and escapeAttribute both go through appendEscapedHtml.
 */
#include "feed/HtmlEscape.h"

namespace zp {

void appendEscapedHtml(std::string& out, std::string_view text) {
  size_t plainFrom = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      case '\'':
        entity = "&#39;";
        break;
      default:
        continue;
    }
    // For "a<b", i is 1 here: "a" is appended, then "&lt;", and plainFrom becomes 2.
    out.append(text, plainFrom, i - plainFrom);
    out += entity;
    plainFrom = i + 1;
  }
  // The rest after the last special character, or all of text when it has none.
  out.append(text, plainFrom);
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  appendEscapedHtml(out, text);
  return out;
}

std::string escapeAttribute(std::string_view value) { return escapeHtml(value); }

}  // namespace zp
