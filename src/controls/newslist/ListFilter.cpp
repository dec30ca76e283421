/*
 * Decides which rows the news list shows and in what order, and hands the result to the model as
 * its view. Search texts are built from a copy of the rows through searchSource and then
 * buildSearchTexts, possibly on another thread, and installed with takeSearchTexts. apply filters
 * by words only once their revision and row count match the model. The row order is cached per
 * order, text revision and row count, and parsed date texts are cached in dates_. forgetRows drops
 * both caches together with the search texts.
 */
#include "controls/newslist/ListFilter.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <limits>

#include "controls/newslist/ListMultipleModel.h"
#include "feed/NewsDate.h"

namespace zp {
namespace {

// Stands for an empty or unreadable date; such rows sort after every dated row.
constexpr std::int64_t kNoDate = std::numeric_limits<std::int64_t>::min();

QString qstr(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ListFilter::setText(std::string_view text) {
  text_ = std::string(text);
  query_ = parseQuery(text);
}

bool ListFilter::searchTextsReady(const ListMultipleModel& model) const {
  // Both checks must pass, so texts built for an earlier revision or another row count are never
  // indexed by apply.
  return texts_.revision == model.textRevision() && texts_.rows() == model.rowIdCount();
}

SearchSource ListFilter::searchSource(const ListMultipleModel& model) {
  SearchSource source;
  source.revision = model.textRevision();
  const std::size_t n = model.rowIdCount();
  source.captions.reserve(n);
  source.descriptions.reserve(n);
  source.sources.reserve(n);
  for (std::size_t id = 0; id < n; ++id) {
    source.captions.emplace_back(model.rowById(id).Caption());
    source.descriptions.emplace_back(model.rowById(id).Description());
    source.sources.emplace_back(model.rowById(id).Source());
  }
  return source;
}

SearchTexts ListFilter::buildSearchTexts(const SearchSource& source) {
  SearchTexts built;
  built.revision = source.revision;
  built.folded.reserve(source.captions.size());
  for (std::size_t i = 0; i < source.captions.size(); ++i) {
    NewsTexts texts;
    texts.title = source.captions[i];
    texts.body = source.descriptions[i];
    // Fewer channel names than captions leave the rest with an empty channel.
    if (i < source.sources.size()) texts.channel = source.sources[i];
    built.folded.push_back(foldNews(texts));
  }
  return built;
}

void ListFilter::forgetRows() {
  texts_ = {};
  ordered_ = {};
  orderedValid_ = false;
  dates_ = {};
}

std::int64_t ListFilter::dateOf(const std::string& text) {
  if (text.empty()) return kNoDate;
  auto it = dates_.find(text);
  if (it != dates_.end()) return it->second;
  // The cache holds at most this many dates; when full it is emptied entirely and refilled as
  // dates are read again.
  constexpr std::size_t kKept = 500000;
  if (dates_.size() >= kKept) dates_.clear();
  // A row made without its instant: a date that does not read sorts as unknown.
  return dates_.emplace(text, newsSortInstant(text).value_or(kNoDate)).first->second;
}

const std::vector<std::size_t>& ListFilter::orderedRows(const ListMultipleModel& model) {
  const std::size_t n = model.rowIdCount();
  // The cached order is reused only if the order, the text revision and the row count are all
  // unchanged.
  if (orderedValid_ && orderedBy_ == order_ && orderedRevision_ == model.textRevision() &&
      orderedRows_ == n)
    return ordered_;
  // Starts from feed order, so Feed needs no sort and stable_sort keeps feed order among equal
  // keys.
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
        // A stored instant wins; otherwise the sub-caption's date text is parsed through the
        // cache.
        dates[id] = row.SortInstant != ItemListRow::kNoInstant
                        ? row.SortInstant
                        : dateOf(std::string(row.SubCaption()));
      }
      const bool newest = order_ == ListOrder::NewestFirst;
      std::stable_sort(ordered_.begin(), ordered_.end(), [&](std::size_t a, std::size_t b) {
        // A known date goes before an unknown one, and two unknown dates compare equal and keep
        // feed order. Example: dates {5, unknown, 9} with newest first give ids 2, 0, 1.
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
      // Each caption's key is made once, rather than strings being collated on every comparison.
      std::vector<QCollatorSortKey> keys;
      keys.reserve(n);
      for (std::size_t id = 0; id < n; ++id)
        keys.push_back(collator.sortKey(qstr(model.rowById(id).Caption())));
      std::stable_sort(ordered_.begin(), ordered_.end(),
                       [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
      break;
    }
  }
  orderedValid_ = true;
  orderedBy_ = order_;
  orderedRevision_ = model.textRevision();
  orderedRows_ = n;
  return ordered_;
}

bool ListFilter::apply(ListMultipleModel& model) {
  if (model.isEmpty()) {
    model.clearView();
    return true;
  }
  // The model is left as it is, and the false result tells the caller to wait for the texts.
  if (hasWords() && !searchTextsReady(model)) return false;
  const std::vector<std::size_t>& ordered = orderedRows(model);
  // There is nothing to narrow or reorder, so the model's view is cleared instead of set.
  if (order_ == ListOrder::Feed && !hasWords() && !onlyNew_) {
    model.clearView();
    return true;
  }
  std::vector<std::size_t> shown;
  shown.reserve(ordered.size());
  // texts_.folded is indexed by row id; the readiness check above guarantees one entry per id
  // whenever words are set.
  for (std::size_t id : ordered)
    if ((!hasWords() || matchesQuery(query_, texts_.folded[id])) &&
        (!onlyNew_ || model.rowById(id).IconMain == newPicture_))
      shown.push_back(id);
  model.setView(shown);
  return true;
}

}  // namespace zp
