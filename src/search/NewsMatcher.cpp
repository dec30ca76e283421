#include "search/NewsMatcher.h"

#include <string.h>

#include "search/WordFolding.h"

namespace zp {

FoldedNews foldNews(const NewsTexts& texts) {
  return {spacedWords(texts.title), spacedWords(texts.author), spacedWords(texts.categories),
          spacedWords(texts.body), spacedWords(texts.channel)};
}

bool holdsTerm(const std::string& folded, const QueryTerm& term) {
  // " a b" finds words that start so, " a b " the words whole.
  std::string pattern;
  for (const std::string& word : term.words) pattern.append(" ").append(word);
  if (!term.prefix) pattern += ' ';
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
  return holdsTerm(news.title, term) || holdsTerm(news.author, term) ||
         holdsTerm(news.categories, term) || holdsTerm(news.body, term);
}

}  // namespace

bool matchesQuery(const SearchQuery& query, const FoldedNews& news) {
  for (const QueryTerm& term : query.terms)
    if (holds(news, term) == term.exclude) return false;
  return true;
}

}  // namespace zp
