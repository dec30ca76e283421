#include "feed/HtmlText.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/TextEncoding.h"
#include "feed/HtmlNesting.h"

namespace zp {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Appends text, folding white space into single blanks between words.
void appendFolded(std::string& out, std::string_view text) {
  for (char c : carriableText(text)) {
    if (isSpace(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

// The length and code point of the UTF-8 sequence at s[i]; 0 when it is not
// one (overlong forms and surrogates included).
size_t utf8SequenceAt(std::string_view s, size_t i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t len = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 0x2) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Elements that stand apart from the text around them: their text reads as
// words of its own ("<h2>Title</h2>Text", "<td>1</td><td>2</td>").
bool separatesText(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string carriableText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t keptFrom = 0;  // start of the run still to be copied as it is
  auto replace = [&](size_t at, size_t length, std::string_view with) {
    out.append(s, keptFrom, at - keptFrom);
    out += with;
    keptFrom = at + length;
  };
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (b == '\r') {
        replace(i, 1, "\n");
      } else if ((b < 0x20 && b != '\t' && b != '\n' && b != '\f') || b == 0x7F) {
        replace(i, 1, "");
      }
      ++i;
      continue;
    }
    char32_t cp = 0;
    size_t len = utf8SequenceAt(s, i, cp);
    if (len == 0) {
      replace(i, 1, "\xEF\xBF\xBD");  // U+FFFD
      ++i;
      continue;
    }
    bool c1Control = cp <= 0x9F;
    bool nonCharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
    if (c1Control || nonCharacter) replace(i, len, "");
    i += len;
  }
  out.append(s, keptFrom);
  return out;
}

std::string htmlToPlainText(std::string_view html) {
  if (nestsTooDeep(html)) return htmlToPlainText(withoutTags(html));
  static const GumboOptions options = [] {
    GumboOptions o = kGumboDefaultOptions;
    o.fragment_context = GUMBO_TAG_DIV;
    o.max_errors = 0;
    return o;
  }();
  auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
      gumbo_parse_with_options(&options, html.data(), html.size()), destroy);
  std::string out;
  if (!parsed) return out;
  // Iterative, so deeply nested input cannot exhaust the stack.
  // A null entry stands for the blank after an element that separates text.
  std::vector<const GumboNode*> pending{parsed->root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (!node) {
      appendFolded(out, " ");
    } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA ||
               node->type == GUMBO_NODE_WHITESPACE) {
      appendFolded(out, node->v.text.text);
    } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_DOCUMENT) {
      const GumboElement* element = node->type == GUMBO_NODE_ELEMENT ? &node->v.element : nullptr;
      if (element && (element->tag == GUMBO_TAG_SCRIPT || element->tag == GUMBO_TAG_STYLE))
        continue;
      if (element && separatesText(element->tag)) {
        appendFolded(out, " ");
        pending.push_back(nullptr);
      }
      const GumboVector& children = element ? element->children : node->v.document.children;
      for (unsigned i = children.length; i-- > 0;)
        pending.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string_view previewStart(std::string_view html) {
  std::size_t end = std::min(html.size(), kPreviewBytes);
  std::size_t tags = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (html[i] == '<' && ++tags > kPreviewTags) {
      end = i;
      break;
    }
  }
  return utf8PrefixOfAtMost(html, end);
}

}  // namespace zp
