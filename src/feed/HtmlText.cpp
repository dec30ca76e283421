#include "feed/HtmlText.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <optional>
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

// --- Reading without the parser ---
// Most news are a few paragraphs, links and emphasis. For those the parser's
// tree adds nothing to the text: its words come in the order written, and a
// blank stands where a block opens or closes. textWithoutParser reads such
// HTML in one pass and gives exactly what the parser's reading gives; at the
// first thing whose reading depends on the parser's rules beyond that
// (tables, scripts, forms, comments, unusual references, misnested blocks,
// bytes that are not UTF-8...) it gives up and the parser reads the text.

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

enum class TagKind {
  unknown,    // left to the parser
  inline_,    // no effect on the text (a, b, span, img...)
  block,      // stands apart and holds text (p, div, li, h1...)
  blockVoid,  // stands apart, holds nothing (br, hr)
};

TagKind kindOf(std::string_view name) {
  static constexpr std::string_view kInline[] = {
      "a",      "abbr",    "b",   "bdi",  "bdo",   "big",   "cite",   "code", "data",
      "del",    "dfn",     "em",  "font", "i",     "img",   "ins",    "kbd",  "label",
      "mark",   "picture", "q",   "s",    "samp",  "small", "source", "span", "strike",
      "strong", "sub",     "sup", "time", "track", "tt",    "u",      "var",  "wbr"};
  static constexpr std::string_view kBlocks[] = {
      "address", "article", "aside", "blockquote", "dd", "div", "dl",      "dt", "figcaption",
      "figure",  "footer",  "h1",    "h2",         "h3", "h4",  "h5",      "h6", "header",
      "li",      "main",    "nav",   "ol",         "p",  "pre", "section", "ul"};
  if (name == "br" || name == "hr") return TagKind::blockVoid;
  if (std::ranges::find(kInline, name) != std::end(kInline)) return TagKind::inline_;
  if (std::ranges::find(kBlocks, name) != std::end(kBlocks)) return TagKind::block;
  return TagKind::unknown;
}

bool isHeading(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Past the tag whose name starts at html[at] (after "<" or "</"), its name
// lowercased into name; npos when the text ends inside it.
size_t pastTag(std::string_view html, size_t at, std::string& name) {
  name.clear();
  const size_t n = html.size();
  while (at < n && !isHtmlSpace(html[at]) && html[at] != '/' && html[at] != '>') {
    if (html[at] == '\0') return std::string_view::npos;
    const char c = html[at++];
    name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // Attributes: only where the tag ends matters (a quoted value may hold ">").
  while (at < n) {
    const char c = html[at];
    if (c == '>') return at + 1;
    if (isHtmlSpace(c) || c == '/') {
      ++at;
      continue;
    }
    // A name (one may start with "="), then maybe "=" and a value.
    ++at;
    while (at < n && !isHtmlSpace(html[at]) && html[at] != '/' && html[at] != '>' &&
           html[at] != '=')
      ++at;
    while (at < n && isHtmlSpace(html[at])) ++at;
    if (at >= n || html[at] != '=') continue;
    ++at;
    while (at < n && isHtmlSpace(html[at])) ++at;
    if (at >= n) break;
    if (html[at] == '"' || html[at] == '\'') {
      const size_t close = html.find(html[at], at + 1);
      if (close == std::string_view::npos) break;
      at = close + 1;
    } else {
      while (at < n && !isHtmlSpace(html[at]) && html[at] != '>') ++at;
    }
  }
  return std::string_view::npos;
}

// The reference at html[at] ("&...") decoded onto out, and the position past
// it; npos when it is one the parser must read. An "&" that starts none is
// itself.
size_t pastReference(std::string_view html, size_t at, std::string& out) {
  const size_t n = html.size();
  if (at + 1 >= n || (!isAsciiLetter(html[at + 1]) && html[at + 1] != '#')) {
    out += '&';
    return at + 1;
  }
  const size_t semicolon = html.find(';', at + 1);
  if (semicolon == std::string_view::npos || semicolon - at > 10) return std::string_view::npos;
  const std::string_view name = html.substr(at + 1, semicolon - at - 1);
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
  for (const auto& [known, text] : kNamed) {
    if (name == known) {
      out += text;
      return semicolon + 1;
    }
  }
  if (name.size() < 2 || name[0] != '#') return std::string_view::npos;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty() || digits.size() > 6) return std::string_view::npos;
  char32_t cp = 0;
  for (char d : digits) {
    int v = isAsciiDigit(d) ? d - '0' : -1;
    if (hex && v < 0 && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F')))
      v = (d | 0x20) - 'a' + 10;
    if (v < 0) return std::string_view::npos;
    cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(v);
  }
  // Only characters the parser takes as they are (no replacement, no control).
  const bool plain = (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp < 0xD800) ||
                     (cp >= 0xE000 && cp < 0xFDD0) ||
                     (cp >= 0xFDF0 && cp <= 0x10FFFF && (cp & 0xFFFE) != 0xFFFE);
  if (!plain) return std::string_view::npos;
  appendUtf8(out, cp);
  return semicolon + 1;
}

// Whether every character of html is one the parser keeps as it is: UTF-8,
// without NUL, controls or noncharacters (which it replaces or drops).
bool readsAsItIs(std::string_view html) {
  for (size_t i = 0; i < html.size();) {
    const auto b = static_cast<unsigned char>(html[i]);
    if (b < 0x80) {
      if ((b < 0x20 && !isHtmlSpace(static_cast<char>(b))) || b == 0x7F) return false;
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t length = utf8SequenceAt(html, i, cp);
    if (length == 0 || cp <= 0x9F || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE)
      return false;
    i += length;
  }
  return true;
}

// The open blocks, innermost last; the inline elements are not kept.
class OpenBlocks {
 public:
  bool empty() const { return names_.empty(); }
  const std::string& innermost() const { return names_.back(); }
  void open(const std::string& name) { names_.push_back(name); }
  // The innermost open one that stop() does not hide, popped with all inside
  // it; false when there is none.
  template <class Wanted, class Stop>
  bool close(Wanted wanted, Stop stop) {
    for (size_t i = names_.size(); i-- > 0;) {
      if (wanted(names_[i])) {
        names_.resize(i);
        return true;
      }
      if (stop(names_[i])) return false;
    }
    return false;
  }

 private:
  std::vector<std::string> names_;
};

std::optional<std::string> textWithoutParser(std::string_view html) {
  if (!readsAsItIs(html)) return std::nullopt;
  std::string out, run, name;
  OpenBlocks open;
  auto never = [](const std::string&) { return false; };
  auto flush = [&] {
    appendFolded(out, run);
    run.clear();
  };
  auto apart = [&] {
    flush();
    appendFolded(out, " ");
  };
  const size_t n = html.size();
  size_t at = 0;
  while (at < n) {
    const size_t special = html.find_first_of("<&", at);
    run.append(html.substr(at, special == std::string_view::npos ? n - at : special - at));
    if (special == std::string_view::npos) break;
    at = special;
    if (html[at] == '&') {
      at = pastReference(html, at, run);
      if (at == std::string_view::npos) return std::nullopt;
      continue;
    }
    const bool end = at + 1 < n && html[at + 1] == '/';
    const size_t nameAt = at + (end ? 2 : 1);
    if (nameAt >= n || !isAsciiLetter(html[nameAt])) {
      // "<!", "<?", "</" without a name: the parser's; else a "<" of the text.
      if (end || (nameAt < n && (html[nameAt] == '!' || html[nameAt] == '?'))) return std::nullopt;
      run += '<';
      ++at;
      continue;
    }
    at = pastTag(html, nameAt, name);
    if (at == std::string_view::npos) return std::nullopt;
    const TagKind kind = kindOf(name);
    if (kind == TagKind::unknown) return std::nullopt;
    if (kind == TagKind::inline_) continue;
    if (kind == TagKind::blockVoid) {
      // "</br>" is a line break; "</hr>" is nothing.
      if (end && name != "br") continue;
      if (name == "hr") open.close([](const std::string& b) { return b == "p"; }, never);
      apart();
      continue;
    }
    if (!end) {
      // Every block closes an open paragraph (always the innermost block).
      if (!open.empty() && open.innermost() == "p") open.close([](auto&) { return true; }, never);
      if (name == "li") {
        open.close([](const std::string& b) { return b == "li"; },
                   [](const std::string& b) { return b != "address" && b != "div"; });
      } else if (name == "dd" || name == "dt") {
        open.close([](const std::string& b) { return b == "dd" || b == "dt"; },
                   [](const std::string& b) { return b != "address" && b != "div"; });
      } else if (isHeading(name) && !open.empty() && isHeading(open.innermost())) {
        // Closed only if no inline element is open inside it: unknown here.
        return std::nullopt;
      }
      open.open(name);
      apart();
      continue;
    }
    // An end tag: a blank where it closes a block; one that closes nothing
    // is ignored (but "</p>" makes an empty paragraph).
    bool closes = true;
    if (name == "p")
      open.close([](const std::string& b) { return b == "p"; }, never);
    else if (name == "li")
      closes = open.close([](const std::string& b) { return b == "li"; },
                          [](const std::string& b) { return b == "ol" || b == "ul"; });
    else if (isHeading(name))
      closes = open.close([](const std::string& b) { return isHeading(b); }, never);
    else
      closes = open.close([&name](const std::string& b) { return b == name; }, never);
    if (closes) apart();
  }
  flush();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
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
  if (std::optional<std::string> text = textWithoutParser(html)) return std::move(*text);
  return htmlToPlainTextByParser(html);
}

std::string htmlToPlainTextByParser(std::string_view html) {
  if (nestsTooDeep(html)) return htmlToPlainTextByParser(withoutTags(html));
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
