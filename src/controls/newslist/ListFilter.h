#pragma once
// The news list's search and order: which rows show, and in which order,
// worked out over a ListMultipleModel and handed to it as its view. The rows
// and the order of the cache file stay as they are.
//
// A search reads the program's one query language (search/SearchQuery.h)
// and looks in each row's caption (as the title), description (plain text: a
// news row holds the start of its text, read from its HTML,
// feed/NewsRowText.h) and channel's name, folded as the search index folds
// words (search/NewsMatcher.h). Folding those texts costs far more than a
// search through them, so they are folded once per filling of the list, on a
// thread of their own if the caller likes (searchSource, buildSearchTexts and
// takeSearchTexts), and every keystroke after that only scans them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "search/NewsMatcher.h"
#include "search/SearchQuery.h"

namespace zp {

class ListMultipleModel;

enum class ListOrder {
  Feed,         // as the feed and the cache file hold them
  NewestFirst,  // by date; rows whose date cannot be read come last, in feed order
  OldestFirst,
  Title,  // by caption, as the user's language sorts words
};

// What making the search texts needs, copied from the rows so that another
// thread can work on it.
struct SearchSource {
  std::uint64_t revision = 0;  // the model's textRevision when copied
  std::vector<std::string> captions, descriptions, sources;
};

// The folded texts of every row, by row id.
struct SearchTexts {
  std::uint64_t revision = 0;
  std::vector<FoldedNews> folded;
  std::size_t rows() const { return folded.size(); }
};

class ListFilter {
 public:
  // Rows whose main picture is newPicture are the new ones ("only new").
  explicit ListFilter(int newPicture) : newPicture_(newPicture) {}

  // The query typed; a row shows when it matches.
  void setText(std::string_view text);
  const std::string& text() const { return text_; }
  const SearchQuery& query() const { return query_; }
  bool hasWords() const { return !query_.empty(); }
  void setOnlyNew(bool onlyNew) { onlyNew_ = onlyNew; }
  bool onlyNew() const { return onlyNew_; }
  void setOrder(ListOrder order) { order_ = order; }
  ListOrder order() const { return order_; }

  // Whether apply has what it needs for the model's rows as they are now.
  bool searchTextsReady(const ListMultipleModel& model) const;
  static SearchSource searchSource(const ListMultipleModel& model);
  // Thread-safe: touches nothing but its argument.
  static SearchTexts buildSearchTexts(const SearchSource& source);
  // Keeps texts made earlier; texts of rows that have changed since are
  // not used.
  void takeSearchTexts(SearchTexts texts) { texts_ = std::move(texts); }

  // Gives the model the view of the rows that pass, in the chosen order, and
  // returns true. While words are set and the search texts are not ready it
  // leaves the model alone and returns false.
  bool apply(ListMultipleModel& model);

  // Every row id of the model in the chosen order, whatever the words and
  // "only new" let through; valid until the rows or the order change.
  const std::vector<std::size_t>& rowsInOrder(const ListMultipleModel& model) {
    return orderedRows(model);
  }
  // Frees what was derived from the rows (search texts, order, dates read):
  // the list shows another item's rows now.
  void forgetRows();

 private:
  const std::vector<std::size_t>& orderedRows(const ListMultipleModel& model);
  std::int64_t dateOf(const std::string& text);

  int newPicture_;
  std::string text_;
  SearchQuery query_;
  bool onlyNew_ = false;
  ListOrder order_ = ListOrder::NewestFirst;
  SearchTexts texts_;
  // Every row in the chosen order, kept while the rows and the order stay.
  std::vector<std::size_t> ordered_;
  bool orderedValid_ = false;
  ListOrder orderedBy_ = ListOrder::Feed;
  std::uint64_t orderedRevision_ = 0;
  std::size_t orderedRows_ = 0;
  // Dates read so far, by their text: a channel shown again reads none anew.
  std::unordered_map<std::string, std::int64_t> dates_;
};

}  // namespace zp
