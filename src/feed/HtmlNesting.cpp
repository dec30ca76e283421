#include "feed/HtmlNesting.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace zp {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Elements that never hold others, or that the next of their kind (or their
// parent's end) closes without an end tag.
bool neverNests(std::string_view lowerName) {
  static constexpr std::string_view kNames[] = {
      "area", "base",  "br",     "col",   "embed", "hr",    "img",    "input",    "link",
      "meta", "param", "source", "track", "wbr",   "p",     "li",     "dt",       "dd",
      "tr",   "td",    "th",     "tbody", "thead", "tfoot", "option", "optgroup", "colgroup",
      "rb",   "rt",    "rp",     "rtc",   "html",  "head",  "body",   "caption"};
  return std::ranges::find(kNames, lowerName) != std::end(kNames);
}

// The elements the parser reopens in every block that follows while they are
// open (its "active formatting elements").
bool isFormatting(std::string_view lowerName) {
  static constexpr std::string_view kNames[] = {"a",      "b",      "big",  "code", "em",
                                                "font",   "i",      "nobr", "s",    "small",
                                                "strike", "strong", "tt",   "u"};
  return std::ranges::find(kNames, lowerName) != std::end(kNames);
}

std::string lowerName(std::string_view html, std::size_t from, std::size_t end) {
  std::string name;
  for (std::size_t i = from; i < end && std::isalnum(static_cast<unsigned char>(html[i])); ++i)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
  return name;
}

// Where the tag beginning at html[at] ends: one past its ">", or the end.
std::size_t tagEnd(std::string_view html, std::size_t at) {
  const std::size_t close = html.find('>', at + 1);
  return close == std::string_view::npos ? html.size() : close + 1;
}

bool beginsTag(std::string_view html, std::size_t at) {
  if (at + 1 >= html.size() || html[at] != '<') return false;
  const char next = html[at + 1];
  return isAsciiLetter(next) || next == '/' || next == '!' || next == '?';
}

}  // namespace

bool nestsTooDeep(std::string_view html) {
  std::size_t depth = 0, formatting = 0, reopened = 0;
  std::size_t at = html.find('<');
  while (at != std::string_view::npos) {
    if (!beginsTag(html, at)) {
      at = html.find('<', at + 1);
      continue;
    }
    const std::size_t end = tagEnd(html, at);
    if (html[at + 1] == '/') {
      if (depth > 0) --depth;
      if (formatting > 0 && isFormatting(lowerName(html, at + 2, end))) --formatting;
    } else if (isAsciiLetter(html[at + 1])) {
      const std::string name = lowerName(html, at + 1, end);
      // "/>" is no end in HTML: <div/> opens a div.
      if (!neverNests(name) && ++depth > kMaxHtmlNesting) return true;
      if (isFormatting(name)) ++formatting;
    }
    reopened += formatting;
    if (reopened > kMaxReopenedElements) return true;
    at = html.find('<', end);
  }
  return false;
}

std::string withoutTags(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  bool tagBefore = false;  // a tag stood between the text written and what follows
  auto isBlank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
  };
  auto addText = [&](std::string_view text) {
    if (text.empty()) return;
    if (tagBefore && !out.empty() && !isBlank(out.back()) && !isBlank(text.front())) out += ' ';
    tagBefore = false;
    out.append(text);
  };
  std::size_t copied = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos;) {
    if (!beginsTag(html, at)) {
      at = html.find('<', at + 1);
      continue;
    }
    addText(html.substr(copied, at - copied));
    tagBefore = true;
    copied = tagEnd(html, at);
    at = html.find('<', copied);
  }
  addText(html.substr(copied));
  return out;
}

}  // namespace zp
