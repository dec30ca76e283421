// The one query language, through the search index and through the matcher
// over news in memory: every query finds the same news both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "search/IndexSync.h"
#include "search/IndexedNews.h"
#include "search/NewsMatcher.h"
#include "search/SearchIndex.h"
#include "search/SearchQuery.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

const std::string kKitchen = "http://kitchen.example/feed";
const std::string kScience = "http://science.example/feed";

using Titles = std::set<std::string>;

// One query, the channel addresses it is limited to, and the titles it must find both in the index
// and in memory.
struct QueryCase {
  const char* name;
  const char* query;
  std::vector<std::string> scope;  // addresses; empty: every channel
  Titles found;
};

const Titles kNone;

// Each case runs through the index in both orders and through the matcher over news in memory;
// kNone marks a query that must find nothing.
const QueryCase kCases[] = {
    {"PrefixFindsWordStarts", "rus", {}, {"Rust in the bridge", "Rustic telescopes"}},
    {"WordsInAnyOrder", "top caramel", {}, {"Crème brûlée at home"}},
    {"AccentsFoldedInTheText", "creme brulee", {}, {"Crème brûlée at home"}},
    {"AccentsFoldedInTheQuery", "ÉLODIE", {}, {"Crème brûlée at home"}},
    {"CaseFolded", "GARLIC", {}, {"Quick pasta"}},
    {"HtmlReadAsText", "custard caramel", {}, {"Crème brûlée at home"}},
    {"NoMarkupFound", "p b", {}, kNone},
    {"OneLetterOnlyWhole", "t", {}, kNone},
    {"PhraseInOrder", "\"slow rise\"", {}, {"Bread baking basics", "The slow rise of sea levels"}},
    {"PhraseOtherOrderNotFound", "\"rise slow\"", {}, kNone},
    {"PhraseWordsWhole", "\"slow ris\"", {}, kNone},
    {"PhraseWordsApartNotFound", "\"slow crust\"", {}, kNone},
    {"PhraseAcrossTwoFieldsNotFound", "\"martin desserts\"", {}, kNone},
    {"WordWithMarksIsAPhrase", "olive-oil", {}, {"Quick pasta"}},
    {"WordWithMarksEndsInAStart", "olive-oi", {}, {"Quick pasta"}},
    {"Exclusion", "slow -sea", {}, {"Bread baking basics", "Rust in the bridge"}},
    {"ExcludedPhrase", "slow -\"slow rise\"", {}, {"Rust in the bridge"}},
    {"ExcludedPhraseAlone",
     "-\"slow rise\"",
     {},
     {"Crème brûlée at home", "Quick pasta", "Rust in the bridge", "Rustic telescopes"}},
    {"ExclusionsAlone", "-rust -slow", {}, {"Crème brûlée at home", "Quick pasta"}},
    {"TitleField", "title:rust", {}, {"Rust in the bridge", "Rustic telescopes"}},
    {"TitleFieldNotTheText", "title:crust", {}, kNone},
    {"TitlePhrase", "title:\"sea levels\"", {}, {"The slow rise of sea levels"}},
    {"AuthorField", "author:perez", {}, {"Rust in the bridge"}},
    {"AuthorFieldNotTheTitle", "author:bread", {}, kNone},
    {"CategoriesSearched", "desserts", {}, {"Crème brûlée at home"}},
    {"ChannelField", "channel:kitchen slow", {}, {"Bread baking basics"}},
    {"ChannelByAddress", "channel:science.example rise", {}, {"The slow rise of sea levels"}},
    {"ExcludedChannel",
     "slow -channel:kitchen",
     {},
     {"Rust in the bridge", "The slow rise of sea levels"}},
    {"ChannelAlone",
     "channel:science",
     {},
     {"Rust in the bridge", "Rustic telescopes", "The slow rise of sea levels"}},
    {"Scope", "slow", {kScience}, {"Rust in the bridge", "The slow rise of sea levels"}},
    {"ScopeAndExclusionsAlone", "-rise", {kKitchen}, {"Crème brûlée at home", "Quick pasta"}},
    {"DeletedNewsNeverFound", "hidden", {}, kNone},
    {"NothingToSearch", "-- !!", {}, kNone},
};

// One index is built for the whole suite from the two fixture files; the members are static, so it
// and its directory are kept through raw pointers, and TearDownTestSuite deletes the index before
// the directory holding its file.
class SearchQueries : public ::testing::TestWithParam<QueryCase> {
 protected:
  static void SetUpTestSuite() {
    dir = new test::TempDir;
    channels = {{kKitchen, (dir->path() / "kitchen.RSS").string(), "Kitchen Notes"},
                {kScience, (dir->path() / "science.RSS").string(), ""}};  // titled by its feed
    fs::copy_file(test::dataFile("search/kitchen.xml"), channels[0].cachePath);
    fs::copy_file(test::dataFile("search/science.xml"), channels[1].cachePath);
    index = SearchIndex::open((dir->path() / "search.sqlite").string(), SearchIndex::Access::write)
                .release();
    ASSERT_TRUE(index);
    // Every case relies on both channels being indexed, so an incomplete sync stops the suite.
    ASSERT_TRUE(syncIndex(*index, channels).complete);
  }
  static void TearDownTestSuite() {
    delete index;
    delete dir;
  }

  // What the matcher over news in memory finds, as the news list's filter would.
  static Titles inMemory(const QueryCase& c) {
    const SearchQuery query = parseQuery(c.query);
    Titles found;
    if (query.empty()) return found;
    for (const IndexedChannel& channel : channels) {
      if (!c.scope.empty() &&
          std::find(c.scope.begin(), c.scope.end(), channel.address) == c.scope.end())
        continue;
      clsRSS document;
      EXPECT_TRUE(readFeedFile(channel.cachePath, document));
      const std::string name =
          channel.title.empty() ? document.objColChannels.Item(1)->strTitle : channel.title;
      for (const IndexedNews& news : indexedNewsOf(document)) {
        if (news.status == Deleted) continue;
        const IndexedText text = indexedTextOf(*news.item);
        // Name and address together let channel:kitchen match by name and channel:science.example
        // match by address.
        const std::string channelText = name + " " + channel.address;
        if (matchesQuery(query, foldNews({text.title, text.author, text.categories, text.body,
                                          channelText})))
          found.insert(text.title);
      }
    }
    return found;
  }

  static inline test::TempDir* dir = nullptr;
  static inline std::vector<IndexedChannel> channels;
  static inline SearchIndex* index = nullptr;
};

TEST_P(SearchQueries, FindTheSameNewsInTheIndexAndInMemory) {
  const QueryCase& c = GetParam();
  SearchRequest request;
  request.query = parseQuery(c.query);
  if (!c.scope.empty()) request.addresses = c.scope;
  // Both orders must find the same set, and count must give its size.
  for (SearchOrder order : {SearchOrder::newestFirst, SearchOrder::bestMatch}) {
    request.order = order;
    const std::optional<std::vector<SearchHit>> hits = index->search(request);
    ASSERT_TRUE(hits);
    Titles found;
    for (const SearchHit& hit : *hits) found.insert(hit.title);
    EXPECT_EQ(found, c.found) << "index";
    EXPECT_EQ(index->count(request), c.found.size());
  }
  EXPECT_EQ(inMemory(c), c.found) << "in memory";
}

INSTANTIATE_TEST_SUITE_P(Language, SearchQueries, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchOrder, NewestFirstByDateAndBestMatchByWeight) {
  test::TempDir dir;
  const IndexedChannel channel{kScience, (dir / "science.RSS").string(), "Science Daily"};
  fs::copy_file(test::dataFile("search/science.xml"), channel.cachePath);
  auto index = SearchIndex::open((dir / "search.sqlite").string(), SearchIndex::Access::write);
  ASSERT_TRUE(index && index->indexChannel(channel));
  auto titles = [&](const char* query, SearchOrder order, std::size_t limit = 200) {
    SearchRequest request;
    request.query = parseQuery(query);
    request.order = order;
    // With a limit of 1 only the first news in the chosen order is kept.
    request.limit = limit;
    std::vector<std::string> out;
    const std::optional<std::vector<SearchHit>> hits = index->search(request);
    for (const SearchHit& hit : hits.value_or(std::vector<SearchHit>{})) out.push_back(hit.title);
    return out;
  };
  // "rust" is in the title of the older news and only the text of the newer.
  EXPECT_EQ(titles("rust", SearchOrder::newestFirst),
            (std::vector<std::string>{"Rustic telescopes", "Rust in the bridge"}));
  EXPECT_EQ(titles("bridge", SearchOrder::bestMatch, 1),
            (std::vector<std::string>{"Rust in the bridge"}));
  EXPECT_EQ(titles("rise", SearchOrder::newestFirst, 1),
            (std::vector<std::string>{"The slow rise of sea levels"}));
}

// The words a page shows found: "[" and "]" around each run of them.
struct SpanCase {
  const char* name;
  const char* query;
  const char* text;
  QueryField field;
  const char* marked;
};

const SpanCase kSpans[] = {
    {"PrefixAndAccents", "creme bru", "Crème brûlée, crème!", QueryField::any,
     "[Crème brûlée], [crème]!"},
    {"PhraseWordsTogether", "\"slow rise\"", "slow, the slow rise", QueryField::any,
     "slow, the [slow rise]"},
    {"ExclusionsNotShown", "rise -slow", "The slow rise", QueryField::any, "The slow [rise]"},
    {"OtherFieldsNotShown", "title:rust author:ana", "Rust by Ana", QueryField::title,
     "[Rust] by Ana"},
    {"OneLetterWhole", "a", "a apple", QueryField::any, "[a] apple"},
};

class FoundSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(FoundSpans, MarkTheWordsTheQueryFinds) {
  const SpanCase& c = GetParam();
  const std::string text = c.text;
  std::string marked;
  size_t at = 0;
  // Spans come in text order without overlap: the text before each span is copied and the span
  // bracketed; for "rise -slow" in "The slow rise" the one span runs from 9 to 13, giving "The
  // slow [rise]".
  for (const TextSpan& span : foundSpans(parseQuery(c.query), text, c.field)) {
    marked += text.substr(at, span.start - at) + "[" +
              text.substr(span.start, span.end - span.start) + "]";
    at = span.end;
  }
  // The text after the last span is appended unchanged.
  EXPECT_EQ(marked + text.substr(at), c.marked);
}

INSTANTIATE_TEST_SUITE_P(Page, FoundSpans, ::testing::ValuesIn(kSpans),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zp
