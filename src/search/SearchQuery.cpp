/*
 * Parses the text a user types into query terms. Blanks separate terms. A leading "-" excludes a
 * term, and a field name such as "title:" sets its field, in any letter case. A double quote
 * starts a phrase that runs to the next quote. Each term's words are folded by the thread's word
 * folder, and the last word is matched as a start unless the term is a phrase or that word is a
 * single character.
 */
#include "search/SearchQuery.h"

#include <algorithm>
#include <cctype>

#include "search/WordFolding.h"

namespace zp {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The field a term starts with ("title:"), and its length; any for none.
QueryField fieldOf(std::string_view term, size_t& length) {
  static constexpr struct {
    std::string_view name;
    QueryField field;
  } kFields[] = {{"title:", QueryField::title},
                 {"author:", QueryField::author},
                 {"channel:", QueryField::channel}};
  for (const auto& f : kFields) {
    if (term.size() < f.name.size()) continue;
    if (std::equal(f.name.begin(), f.name.end(), term.begin(), [](char a, char b) {
          // Only the input is lowercased, so "Title:" and "TITLE:" both match the lowercase names.
          return a == std::tolower(static_cast<unsigned char>(b));
        })) {
      length = f.name.size();
      return f.field;
    }
  }
  length = 0;
  return QueryField::any;
}

// One code point: a start that short is not searched as one.
bool isOneCharacter(const std::string& word) {
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as one
  // character.
  return std::count_if(word.begin(), word.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) == 1;
}

}  // namespace

bool SearchQuery::hasWanted() const {
  return std::any_of(terms.begin(), terms.end(), [](const QueryTerm& t) { return !t.exclude; });
}

SearchQuery parseQuery(std::string_view text) {
  SearchQuery query;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    if (at == text.size()) break;
    QueryTerm term;
    // A "-" at the end or before a blank is not an exclusion; it is read as a term of its own.
    if (text[at] == '-' && at + 1 < text.size() && !isBlank(text[at + 1])) {
      term.exclude = true;
      ++at;
    }
    size_t fieldLength = 0;
    term.field = fieldOf(text.substr(at), fieldLength);
    at += fieldLength;
    std::string_view words;
    bool phrase = false;
    if (at < text.size() && text[at] == '"') {
      // Up to the closing quote, or to the end when it is missing.
      const size_t close = text.find('"', at + 1);
      const size_t end = close == std::string_view::npos ? text.size() : close;
      words = text.substr(at + 1, end - at - 1);
      // Text right after a closing quote begins the next term: "a"b gives a phrase a, then b.
      at = close == std::string_view::npos ? text.size() : close + 1;
      phrase = true;
    } else {
      const size_t start = at;
      while (at < text.size() && !isBlank(text[at])) ++at;
      words = text.substr(start, at - start);
    }
    term.words = threadWordFolder().words(words);
    // A term whose words fold to nothing, such as a bare "title:" or "-title:", is dropped.
    if (term.words.empty()) continue;
    // "ru" matches words starting so, while "r" and a quoted "rust lang" match whole words only.
    term.prefix = !phrase && !isOneCharacter(term.words.back());
    query.terms.push_back(std::move(term));
  }
  return query;
}

}  // namespace zp
