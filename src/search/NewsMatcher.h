#pragma once
// The query language (search/SearchQuery.h) over news held in memory: the
// news list's filter while the search index is not ready, and the index's
// own test of a channel's name. Folding a news's texts costs far more than
// matching them, so they are folded once (on a worker, when there are many)
// and every query after that only scans the folded texts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchQuery.h"

namespace zp {

// What a query looks at in a news, as plain text (HTML already read as text).
struct NewsTexts {
  std::string_view title;
  std::string_view author;
  std::string_view categories;
  std::string_view body;
  // The channel's title and address, for channel: terms.
  std::string_view channel;
};

// The texts, folded: each " w1 w2 ... " (search/WordFolding.h). Words
// without a field look in all but the channel.
struct FoldedNews {
  std::string title, author, categories, body, channel;
};

// On any thread (each has its own tokenizer).
FoldedNews foldNews(const NewsTexts& texts);

// Whether the news has every wanted term and none of the excluded ones. An
// empty query matches everything.
bool matchesQuery(const SearchQuery& query, const FoldedNews& news);

// Whether one folded text (" w1 w2 ... ") holds the term's words, ignoring
// its field and exclusion.
bool holdsTerm(const std::string& folded, const QueryTerm& term);

// Where the words the query looks for stand in text (plain text, such as a
// news page's), in bytes, in order: each run of words that a wanted term
// finds, for a page to show them found. Terms of another field than
// field (and channel: terms) are left out; QueryField::any takes all others.
struct TextSpan {
  std::size_t start, end;
  bool operator==(const TextSpan&) const = default;
};
std::vector<TextSpan> foundSpans(const SearchQuery& query, std::string_view text,
                                 QueryField field = QueryField::any);

}  // namespace zp
