/*
 * Marks the query's found words in the body text of an HTML page in one pass. Everything up to the
 * end of the opening body tag is copied as it is. Each run of text between tags then goes to
 * markText, which wraps the spans from foundSpans in mark elements. Tags, comments and whatever a
 * script, style, textarea or title holds are copied unmarked.
 */
#include "search/FoundMarks.h"

#include <algorithm>
#include <cctype>

#include "search/NewsMatcher.h"

namespace zp {
namespace {

// word must already be lower case, since only text's characters are folded; at must not exceed
// text.size(), or the subtraction wraps.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

std::size_t findNoCase(std::string_view text, std::size_t from, std::string_view word) {
  for (std::size_t at = from; at < text.size(); ++at)
    if (startsWithNoCase(text, at, word)) return at;
  return std::string_view::npos;
}

// Where the tag starting at at ends (after its '>'): quoted values may hold '>'.
std::size_t tagEnd(std::string_view html, std::size_t at) {
  // quote holds the opening quote while inside a value; a quote never closed, or no '>', makes the
  // tag run to the page's end.
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

std::string tagName(std::string_view html, std::size_t at) {
  std::string name;
  for (std::size_t i = at + 1; i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]));
       ++i)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
  return name;
}

// A run of text between tags, its found words marked. Character references
// ("&amp;") are read as blanks, so that their names are never found.
void markText(std::string_view text, const SearchQuery& query, std::string& out) {
  std::string masked(text);
  // Only an '&' whose ';' lies within 32 characters counts as a reference; "a&amp;b" becomes "a
  // b".
  for (std::size_t at = masked.find('&'); at != std::string::npos; at = masked.find('&', at + 1)) {
    const std::size_t end = masked.find(';', at);
    if (end == std::string::npos || end - at > 32) continue;
    std::fill(masked.begin() + static_cast<std::ptrdiff_t>(at),
              masked.begin() + static_cast<std::ptrdiff_t>(end + 1), ' ');
  }
  std::size_t done = 0;
  // Spans found in masked index text itself, because masking keeps every character in its place.
  for (const TextSpan& span : foundSpans(query, masked)) {
    out.append(text.substr(done, span.start - done));
    out.append("<mark>").append(text.substr(span.start, span.end - span.start)).append("</mark>");
    done = span.end;
  }
  out.append(text.substr(done));
}

}  // namespace

std::string markFoundWords(std::string_view html, const SearchQuery& query) {
  if (!query.hasWanted()) return std::string(html);
  std::string out;
  // One eighth more room, for the inserted mark tags.
  out.reserve(html.size() + html.size() / 8);
  // The head (the window's title among it) is left as it is.
  std::size_t at = 0;
  // With no body tag, at stays 0 and the whole page is read as body.
  if (const std::size_t body = findNoCase(html, 0, "<body"); body != std::string_view::npos)
    at = tagEnd(html, body);
  out.append(html.substr(0, at));
  while (at < html.size()) {
    const std::size_t open = html.find('<', at);
    const std::size_t textEnd = open == std::string_view::npos ? html.size() : open;
    markText(html.substr(at, textEnd - at), query, out);
    if (open == std::string_view::npos) break;
    std::size_t end;
    if (html.compare(open, 4, "<!--") == 0) {
      const std::size_t close = html.find("-->", open + 4);
      // A comment never closed takes the rest of the page.
      end = close == std::string_view::npos ? html.size() : close + 3;
    } else {
      end = tagEnd(html, open);
      // What a script or a style holds is no text to read.
      const std::string name = tagName(html, open);
      if (name == "script" || name == "style" || name == "textarea" || name == "title") {
        // The closing tag is sought without regard to case; with none, the rest of the page stays
        // unmarked.
        const std::size_t close = findNoCase(html, end, "</" + name);
        end = close == std::string_view::npos ? html.size() : tagEnd(html, close);
      }
    }
    out.append(html.substr(open, end - open));
    at = end;
  }
  return out;
}

}  // namespace zp
