#pragma once
// The one query language of the program: the news list's filter and the
// search over everything kept read a query the same way.
//
//   word        news with a word that starts so ("rust" finds "Rusty"), in
//               any order with the other words; a word of one letter is
//               only found whole (a start that short would find everything)
//   "a b c"     the words whole, one after the other
//   -word       news without it; also -"a b", -title:word
//   title:w     in the title only; author:w in the author; channel:w in the
//               channel's title or address (also title:"a b")
// Letter case and accents never count (é = e): the words are folded by the
// index's own tokenizer (search/WordFolding.h). A word written with marks
// inside ("e-mail", "l'été") is its words one after the other. What holds no
// word at all ("--", "!!") is left out.
#include <string>
#include <string_view>
#include <vector>

namespace zp {

enum class QueryField { any, title, author, channel };

struct QueryTerm {
  QueryField field = QueryField::any;
  bool exclude = false;
  // Folded words, found one after the other.
  std::vector<std::string> words;
  // The last word is found as the start of a word, not only whole.
  bool prefix = false;
  bool operator==(const QueryTerm&) const = default;
};

struct SearchQuery {
  std::vector<QueryTerm> terms;
  bool empty() const { return terms.empty(); }
  // Whether some term is to be found (a query of exclusions alone finds every
  // news that lacks them).
  bool hasWanted() const;
  bool operator==(const SearchQuery&) const = default;
};

SearchQuery parseQuery(std::string_view text);

}  // namespace zp
