#include "controls/newslist/ListFilter.h"

#include <string.h>

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <limits>

#include "controls/newslist/ListMultipleModel.h"
#include "feed/NewsDate.h"

namespace zp {
namespace {

constexpr std::int64_t kNoDate = std::numeric_limits<std::int64_t>::min();

QString qstr(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::string ListFilter::fold(std::string_view text) {
  return qstr(text).toCaseFolded().toStdString();
}

void ListFilter::setText(std::string_view text) {
  text_ = std::string(text);
  words_.clear();
  for (const QString& word : qstr(text).toCaseFolded().simplified().split(' ', Qt::SkipEmptyParts))
    words_.push_back(word.toStdString());
}

bool ListFilter::searchTextsReady(const ListMultipleModel& model) const {
  return texts_.revision == model.textRevision() && texts_.rows() == model.rowIdCount();
}

SearchSource ListFilter::searchSource(const ListMultipleModel& model) {
  SearchSource source;
  source.revision = model.textRevision();
  const std::size_t n = model.rowIdCount();
  source.captions.reserve(n);
  source.descriptions.reserve(n);
  for (std::size_t id = 0; id < n; ++id) {
    source.captions.push_back(model.rowById(id).Caption);
    source.descriptions.push_back(model.rowById(id).Description);
  }
  return source;
}

SearchTexts ListFilter::buildSearchTexts(const SearchSource& source) {
  SearchTexts built;
  built.revision = source.revision;
  built.starts.reserve(source.captions.size() + 1);
  for (std::size_t i = 0; i < source.captions.size(); ++i) {
    built.starts.push_back(built.block.size());
    // Line ends between caption and description and between rows: words
    // have no blanks, so none is found across them.
    built.block += fold(source.captions[i] + "\n" + source.descriptions[i]);
    built.block += '\n';
  }
  built.starts.push_back(built.block.size());
  return built;
}

void ListFilter::forgetRows() {
  texts_ = {};
  ordered_ = {};
  orderedValid_ = false;
  matched_ = {};
  matchedValid_ = false;
  dates_ = {};
}

std::int64_t ListFilter::dateOf(const std::string& text) {
  if (text.empty()) return kNoDate;
  auto it = dates_.find(text);
  if (it != dates_.end()) return it->second;
  constexpr std::size_t kKept = 500000;
  if (dates_.size() >= kKept) dates_.clear();
  // A row made without its instant: a date that does not read sorts as unknown.
  return dates_.emplace(text, newsSortInstant(text).value_or(kNoDate)).first->second;
}

const std::vector<std::size_t>& ListFilter::orderedRows(const ListMultipleModel& model) {
  const std::size_t n = model.rowIdCount();
  if (orderedValid_ && orderedBy_ == order_ && orderedRevision_ == model.textRevision() &&
      orderedRows_ == n)
    return ordered_;
  ordered_.resize(n);
  for (std::size_t id = 0; id < n; ++id) ordered_[id] = id;
  switch (order_) {
    case ListOrder::Feed:
      break;
    case ListOrder::NewestFirst:
    case ListOrder::OldestFirst: {
      std::vector<std::int64_t> dates(n);
      for (std::size_t id = 0; id < n; ++id) {
        const ItemListRow& row = model.rowById(id);
        dates[id] =
            row.SortInstant != ItemListRow::kNoInstant ? row.SortInstant : dateOf(row.SubCaption);
      }
      const bool newest = order_ == ListOrder::NewestFirst;
      std::stable_sort(ordered_.begin(), ordered_.end(), [&](std::size_t a, std::size_t b) {
        if (dates[a] == kNoDate || dates[b] == kNoDate)
          return dates[b] == kNoDate && dates[a] != kNoDate;
        return newest ? dates[a] > dates[b] : dates[a] < dates[b];
      });
      break;
    }
    case ListOrder::Title: {
      // As the user's language sorts words; the C locale, which has no
      // language, sorts by character codes, capitals first: the root order then.
      QLocale language;
      if (language.language() == QLocale::C) language = QLocale(QLocale::English);
      QCollator collator(language);
      collator.setCaseSensitivity(Qt::CaseInsensitive);
      collator.setNumericMode(true);  // "Part 2" before "Part 10"
      std::vector<QCollatorSortKey> keys;
      keys.reserve(n);
      for (std::size_t id = 0; id < n; ++id)
        keys.push_back(collator.sortKey(qstr(model.rowById(id).Caption)));
      std::stable_sort(ordered_.begin(), ordered_.end(),
                       [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
      break;
    }
  }
  orderedValid_ = true;
  matchedValid_ = false;  // those rows were in another order
  orderedBy_ = order_;
  orderedRevision_ = model.textRevision();
  orderedRows_ = n;
  return ordered_;
}

// Where word first starts in [from, to), or to. glibc's memchr and memmem
// read many bytes a step (memmem skips ahead by pairs of bytes), far faster
// than a search that stops at every byte or every first letter.
const char* ListFilter::find(const char* from, const char* to, std::size_t w) const {
  const std::string& word = words_[w];
  const auto length = static_cast<std::size_t>(to - from);
  const void* found = word.size() == 1 ? std::memchr(from, word[0], length)
                                       : ::memmem(from, length, word.data(), word.size());
  return found ? static_cast<const char*>(found) : to;
}

bool ListFilter::matches(std::size_t id) const {
  const char* text = texts_.block.data() + texts_.starts[id];
  const char* end = texts_.block.data() + texts_.starts[id + 1];
  for (std::size_t w = 0; w < words_.size(); ++w)
    if (find(text, end, w) == end) return false;
  return true;
}

std::vector<char> ListFilter::rowsWithEveryWord() const {
  const std::size_t rows = texts_.rows();
  std::vector<char> all(rows, 1);
  std::vector<char> with(rows);
  const char* block = texts_.block.data();
  const std::size_t size = texts_.block.size();
  for (std::size_t w = 0; w < words_.size(); ++w) {
    // One search through the whole block, from one find on to the next row.
    std::fill(with.begin(), with.end(), 0);
    std::size_t at = 0, row = 0;
    while (at < size) {
      const char* found = find(block + at, block + size, w);
      if (found == block + size) break;
      const auto position = static_cast<std::size_t>(found - block);
      row = static_cast<std::size_t>(
          std::upper_bound(texts_.starts.begin() + static_cast<std::ptrdiff_t>(row),
                           texts_.starts.end(), position) -
          texts_.starts.begin() - 1);
      with[row] = 1;
      at = texts_.starts[row + 1];
    }
    for (std::size_t id = 0; id < rows; ++id) all[id] &= with[id];
  }
  return all;
}

bool ListFilter::narrowsLastWords() const {
  return std::all_of(matchedWords_.begin(), matchedWords_.end(), [&](const std::string& old) {
    return std::any_of(words_.begin(), words_.end(), [&](const std::string& word) {
      return word.find(old) != std::string::npos;
    });
  });
}

bool ListFilter::apply(ListMultipleModel& model) {
  if (model.isEmpty()) {
    model.clearView();
    return true;
  }
  if (hasWords() && !searchTextsReady(model)) return false;
  const std::vector<std::size_t>& ordered = orderedRows(model);
  if (order_ == ListOrder::Feed && !hasWords() && !onlyNew_) {
    model.clearView();
    return true;
  }
  const std::vector<std::size_t>* candidates = &ordered;
  if (hasWords()) {
    // Rows that lacked the last words lack these too when these only add
    // letters or words: only the rows left are searched again.
    const bool narrower = matchedValid_ && narrowsLastWords();
    std::vector<std::size_t> matched;
    if (narrower) {
      for (std::size_t id : matched_)
        if (matches(id)) matched.push_back(id);
    } else {
      const std::vector<char> with = rowsWithEveryWord();
      for (std::size_t id : ordered)
        if (with[id]) matched.push_back(id);
    }
    matched_ = std::move(matched);
    matchedWords_ = words_;
    matchedValid_ = true;
    candidates = &matched_;
  }
  std::vector<std::size_t> shown;
  shown.reserve(candidates->size());
  for (std::size_t id : *candidates)
    if (!onlyNew_ || model.rowById(id).IconMain == newPicture_) shown.push_back(id);
  model.setView(shown);
  return true;
}

}  // namespace zp
