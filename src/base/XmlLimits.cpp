/*
 * Counts the attributes of start tags in one forward scan. Each '<' is classified by what follows
 * it: comments, CDATA, processing instructions, declarations and end tags are jumped to their
 * terminator, and in a start tag each '=' outside quotes counts until '>' or '<'.
 */
#include "base/XmlLimits.h"

#include <cstring>

namespace zp {

bool hasElementWithMoreAttributes(std::string_view doc, std::size_t max) {
  const std::size_t n = doc.size();
  // An unclosed construct sends the scan to the end.
  auto skipTo = [&](std::size_t from, std::string_view end) {
    std::size_t at = doc.find(end, from);
    return at == std::string_view::npos ? n : at + end.size();
  };
  std::size_t i = 0;
  while (i < n) {
    const void* lt = std::memchr(doc.data() + i, '<', n - i);
    if (!lt) return false;
    i = static_cast<std::size_t>(static_cast<const char*>(lt) - doc.data()) + 1;
    std::string_view rest = doc.substr(i);
    if (rest.starts_with("!--")) {
      i = skipTo(i, "-->");
    } else if (rest.starts_with("![CDATA[")) {
      i = skipTo(i, "]]>");
    } else if (rest.starts_with("?")) {
      i = skipTo(i, "?>");
    } else if (rest.starts_with("!") || rest.starts_with("/")) {
      i = skipTo(i, ">");
    } else {
      // A start tag: every "=" outside quotes begins an attribute's value.
      std::size_t attributes = 0;
      char quote = 0;
      for (; i < n; ++i) {
        char c = doc[i];
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          // Example: with max 1024, the 1025th '=' answers true.
          if (++attributes > max) return true;
        } else if (c == '>' || c == '<') {
          break;
        }
      }
    }
  }
  return false;
}

}  // namespace zp
