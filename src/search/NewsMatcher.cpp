/*
 * Matches query terms against news held in memory. foldNews turns each text once into a string of
 * folded words, each led by a space. matchesQuery then tests every term against those strings with
 * a plain byte search, through holds and holdsTerm. foundSpans instead folds a page's text with
 * the calling thread's word folder and returns the byte ranges of the words that wanted terms
 * find, so the page can mark them.
 */
#include "search/NewsMatcher.h"

#include <string.h>

#include <algorithm>

#include "search/WordFolding.h"

namespace zp {

FoldedNews foldNews(const NewsTexts& texts) {
  // The braces follow FoldedNews's member order (title, author, categories, body, channel), so
  // that order must not change on one side alone.
  return {spacedWords(texts.title), spacedWords(texts.author), spacedWords(texts.categories),
          spacedWords(texts.body), spacedWords(texts.channel)};
}

bool holdsTerm(const std::string& folded, const QueryTerm& term) {
  // " a b" finds words that start so, " a b " the words whole.
  std::string pattern;
  for (const std::string& word : term.words) pattern.append(" ").append(word);
  if (!term.prefix) pattern += ' ';
  // The leading space makes the first word start at a word boundary, since every folded text
  // begins with a space.
  return ::memmem(folded.data(), folded.size(), pattern.data(), pattern.size()) != nullptr;
}

namespace {

bool holds(const FoldedNews& news, const QueryTerm& term) {
  switch (term.field) {
    case QueryField::title:
      return holdsTerm(news.title, term);
    case QueryField::author:
      return holdsTerm(news.author, term);
    case QueryField::channel:
      return holdsTerm(news.channel, term);
    case QueryField::any:
      break;
  }
  // A term without a field never looks at the channel text; only channel: terms do.
  return holdsTerm(news.title, term) || holdsTerm(news.author, term) ||
         holdsTerm(news.categories, term) || holdsTerm(news.body, term);
}

}  // namespace

std::vector<TextSpan> foundSpans(const SearchQuery& query, std::string_view text,
                                 QueryField field) {
  const std::vector<WordFolder::Word> words = threadWordFolder().wordsAt(text);
  // One flag per word of text, set when any wanted term covers it; char keeps std::fill simple.
  std::vector<char> found(words.size(), 0);
  for (const QueryTerm& term : query.terms) {
    if (term.exclude || term.field == QueryField::channel) continue;
    // With field any every term counts; otherwise only terms of that field or of none.
    if (field != QueryField::any && term.field != QueryField::any && term.field != field) continue;
    const size_t n = term.words.size();
    for (size_t at = 0; at + n <= words.size(); ++at) {
      bool holds = true;
      for (size_t i = 0; i < n && holds; ++i) {
        const std::string& want = term.words[i];
        const std::string& have = words[at + i].folded;
        // Only the last word may match as a start, as in holdsTerm; overlapping hits just set
        // flags again.
        holds = i + 1 == n && term.prefix ? have.starts_with(want) : have == want;
      }
      if (holds)
        std::fill(found.begin() + static_cast<std::ptrdiff_t>(at),
                  found.begin() + static_cast<std::ptrdiff_t>(at + n), 1);
    }
  }
  std::vector<TextSpan> spans;
  for (size_t i = 0; i < words.size(); ++i) {
    if (!found[i]) continue;
    const std::string_view gap =
        spans.empty() ? "" : text.substr(spans.back().end, words[i].start - spans.back().end);
    // Adjacent found words joined only by blanks become one span: "rust  lang" with both found
    // gives one span over 0..10, while "rust, lang" gives two.
    if (i > 0 && found[i - 1] && gap.find_first_not_of(" \t\n") == std::string_view::npos)
      spans.back().end = words[i].end;  // one run of words, blanks between
    else
      spans.push_back({words[i].start, words[i].end});
  }
  return spans;
}

bool matchesQuery(const SearchQuery& query, const FoldedNews& news) {
  for (const QueryTerm& term : query.terms)
    if (holds(news, term) == term.exclude) return false;
  return true;
}

}  // namespace zp
