// The search index follows the cache files: a merge on the refresh engine's
// worker, a mark, a star, a deleted news, retention and a removed channel
// each leave the index holding what the cache file holds. An index deleted
// or damaged is made again and searches again; saved searches keep.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/DataLocations.h"
#include "feed/FeedReader.h"
#include "feed/NewsKey.h"
#include "feed/clsRSS.h"
#include "project/ChannelRetention.h"
#include "project/IndexFollower.h"
#include "project/RefreshEngine.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "search/IndexSync.h"
#include "search/IndexedNews.h"
#include "search/SavedSearches.h"
#include "search/Sqlite.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Hands the refresh outcomes reported on the engine's worker thread to the test thread one at a
// time, in the order they came; taken_ counts how many have been handed out so far.
class Outcomes : public RefreshListener {
 public:
  // Runs on the engine's worker: the outcome is stored under the mutex, then any waitForNext
  // blocked on came_ is woken.
  void refreshed(RefreshOutcome outcome) override {
    std::lock_guard lock(mutex_);
    outcomes_.push_back(std::move(outcome));
    came_.notify_all();
  }
  RefreshOutcome waitForNext() {
    std::unique_lock lock(mutex_);
    // Waits at most 30 seconds for an outcome not yet taken; on timeout the expectation fails and
    // the test goes on instead of hanging.
    EXPECT_TRUE(came_.wait_for(lock, 30s, [&] { return outcomes_.size() > taken_; }));
    // Each outcome is returned once, in arrival order; after a timeout a default-constructed
    // RefreshOutcome is returned instead.
    return outcomes_.size() > taken_ ? outcomes_[taken_++] : RefreshOutcome{};
  }

 private:
  std::mutex mutex_;
  std::condition_variable came_;
  std::vector<RefreshOutcome> outcomes_;
  std::size_t taken_ = 0;
};

struct News {
  const char* title;
  const char* date;
};

std::string feedOf(const std::vector<News>& news) {
  std::string out = "<rss version='2.0'><channel><title>Orchard</title>";
  for (const News& n : news)
    out += std::string("<item><title>") + n.title + "</title><link>http://orchard.example/" +
           n.title + "</link><pubDate>" + n.date + "</pubDate><description>About " + n.title +
           "</description></item>";
  return out + "</channel></rss>";
}

// A news as a row shows it: its title, then "read" and "starred" when so.
using Rows = std::set<std::string>;

// For example rowOf("Bravo", false, true) gives "Bravo starred", and both flags set give "Bravo
// read starred".
std::string rowOf(const std::string& title, bool read, bool starred) {
  return title + (read ? " read" : "") + (starred ? " starred" : "");
}

// Every news the index has: a query of an exclusion alone finds all the others.
Rows indexRows(SearchIndex& index) {
  SearchRequest request;
  // No news holds this word, so the exclusion keeps every news; the limit of 1000 lies far above
  // the few news used here, and a failed search gives an empty set.
  request.query = parseQuery("-zzzqqq");
  request.limit = 1000;
  Rows rows;
  for (const SearchHit& hit : index.search(request).value_or(std::vector<SearchHit>{}))
    rows.insert(rowOf(hit.title, hit.read, hit.starred));
  return rows;
}

// Every news the cache file has, but the deleted ones.
Rows fileRows(const std::string& path) {
  clsRSS document;
  Rows rows;
  // A missing or unreadable file gives no rows, which is what the index must show once the channel
  // is removed.
  if (!fs::exists(path) || !readFeedFile(path, document)) return rows;
  // Deleted news stay in the file with that status but are skipped here, since the index must not
  // find them either.
  for (const IndexedNews& news : indexedNewsOf(document))
    if (news.status != Deleted)
      rows.insert(rowOf(news.item->strTitle, news.status == Read, news.starred));
  return rows;
}

class IndexFollows : public ::testing::Test {
 protected:
  void SetUp() override {
    test::bypassProxies();
    // The Data and RSS folders are made and the program folder set before searchIndexPath() is
    // asked for the index's place.
    fs::create_directories(dir / "Data");
    fs::create_directories(dir / "RSS");
    setProgramFolder(dir.str());
    index = SearchIndex::open(searchIndexPath(), SearchIndex::Access::write);
    ASSERT_TRUE(index);
    index->settle();  // as the window's, once its start-up sync is done
    // Installed as the process-wide follower so changes made by the project and the refresh engine
    // reach this index; TearDown clears it so it does not outlive this test's directory.
    follower = std::make_shared<IndexFollower>(index);
    setIndexFollower(follower);
  }
  void TearDown() override { setIndexFollower(nullptr); }

  test::TempDir dir;
  std::shared_ptr<SearchIndex> index;
  std::shared_ptr<IndexFollower> follower;
};

// The steps share one channel and run in order, each starting from what the step before left.
// After each step the index must hold both the expected rows and what the cache file holds, so a
// difference shows in one check or the other.
TEST_F(IndexFollows, EveryChangeOfTheCacheFile) {
  test::FeedServer server;
  clsProject project;
  clsItem& channel = project.objColItems.Add(kChannel, "Orchard", server.url("/feed"), "", "");
  project.assignLocalFiles();
  const std::string key = channel.strKey;
  const std::string path = channel.localPath();
  Outcomes outcomes;
  RefreshEngine engine(outcomes);
  // Serves the given news at the feed's address, queues one refresh of the channel and waits until
  // its outcome comes; the refresh must succeed.
  auto refresh = [&](const std::vector<News>& news) {
    server.serve("/feed", feedOf(news));
    engine.enqueue(particularsOf(channel));
    EXPECT_TRUE(outcomes.waitForNext().status);
  };
  auto newsKey = [&](const char* title) {
    // The channel is cleared and loaded again from its cache file, so the keys are those of the
    // last merge and not of an older copy in memory.
    channel.Clear();
    EXPECT_TRUE(channel.Load(false));
    for (const clsRSSItem& it : channel.objRSS.objColChannels.Item(1)->objColItems)
      if (it.strTitle == title) return makeNewsKey(key, "RSSChannel1", it.strKey);
    ADD_FAILURE() << title;
    return std::string();
  };
  const News alpha{"Alpha", "Mon, 01 Jan 2024 10:00:00 GMT"};
  const News bravo{"Bravo", "Tue, 02 Jan 2024 10:00:00 GMT"};
  // Same title as bravo with a later date, so the merge updates the existing news rather than
  // adding one, and its star must stay.
  const News bravoLater{"Bravo", "Fri, 05 Jan 2024 10:00:00 GMT"};
  const News charlie{"Charlie", "Wed, 03 Jan 2024 10:00:00 GMT"};

  struct Step {
    const char* name;
    std::function<void()> change;
    Rows after;
  } const steps[] = {
      {"FirstFetch",
       [&] {
         refresh({alpha, bravo});
       },
       {"Alpha", "Bravo"}},
      {"MergeAddsNews",
       [&] {
         refresh({alpha, bravo, charlie});
       },
       {"Alpha", "Bravo", "Charlie"}},
      {"Mark",
       [&] { EXPECT_TRUE(project.markNewsRead(newsKey("Alpha")).value_or(Status::ok())); },
       {"Alpha read", "Bravo", "Charlie"}},
      {"Star",
       [&] { EXPECT_TRUE(project.setNewsStarred(newsKey("Bravo"), true).value_or(Status::ok())); },
       {"Alpha read", "Bravo starred", "Charlie"}},
      {"MergeUpdatesANews",
       [&] {
         refresh({alpha, bravoLater, charlie});
       },
       {"Alpha read", "Bravo starred", "Charlie"}},
      {"DeletedNews",
       [&] {
         const std::string charlie = newsKey("Charlie");
         // splitNewsKey hands back the channel key, the channel part and the item key, the three
         // arguments removeRSSItem takes.
         auto parts = splitNewsKey(charlie);
         EXPECT_TRUE(project.removeRSSItem(parts[0], parts[1], parts[2]));
       },
       {"Alpha read", "Bravo starred"}},
      {"Retention",
       [&] {
         ChannelParticulars particulars = particularsOf(channel);
         // Keeping one news leaves, as the expected rows show, only the starred Bravo; the read
         // Alpha goes, Charlie being already deleted.
         particulars.retention.keepNews = 1;
         channel.Clear();
         // The one channel passed to trimChannels gives one result; 1'800'000'000 is passed as the
         // current time.
         EXPECT_EQ(trimChannels({particulars}, 1'800'000'000).size(), 1u);
       },
       {"Bravo starred"}},
      {"ChannelRemoved", [&] { project.removeItem(key); }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    // The follower updates the index apart from the step's own thread, so the index is read only
    // once it has gone idle.
    follower->waitIdle();
    EXPECT_EQ(indexRows(*index), step.after);
    EXPECT_EQ(indexRows(*index), fileRows(path)) << "as the cache file";
  }
  // The text of the later Bravo is the one found; then nothing at all.
  SearchRequest request;
  request.query = parseQuery("bravo");
  EXPECT_EQ(index->count(request), 0u);
}

// The two channels of the search fixture, their cache files in dir.
std::vector<IndexedChannel> fixtureChannels(const test::TempDir& dir) {
  std::vector<IndexedChannel> channels;
  for (const char* name : {"kitchen", "science"}) {
    channels.push_back({std::string("http://") + name + ".example/feed",
                        (dir / (std::string(name) + ".RSS")).string(), name});
    fs::copy_file(test::dataFile(std::string("search/") + name + ".xml"),
                  channels.back().cachePath);
  }
  return channels;
}

// How an index file comes to be unusable.
struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

// Each entry spoils the index file in a different way; PagesOverwritten changes every seventh byte
// from byte 4096 on and keeps the bytes before, so the file may still open and the damage show
// only when a search reads those pages.
const Damage kDamages[] = {
    {"Deleted", [](const fs::path& file) { fs::remove(file); }},
    {"NotADatabase", [](const fs::path& file) { test::writeFile(file, "not a database at all"); }},
    {"Truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
    {"PagesOverwritten",
     [](const fs::path& file) {
       std::string bytes = test::readFile(file);
       for (size_t at = 4096; at < bytes.size(); at += 7) bytes[at] = '\x5a';
       test::writeFile(file, bytes);
     }},
};

class DamagedIndex : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedIndex, IsMadeAgainAndSearches) {
  test::TempDir dir;
  const std::vector<IndexedChannel> channels = fixtureChannels(dir);
  const fs::path file = dir / "search.sqlite";
  SearchRequest request;
  request.query = parseQuery("slow");
  {
    // Closing the scope releases the first index before its file is damaged.
    IndexReady ready = prepareIndex(file.string(), channels);
    ASSERT_TRUE(ready.index && ready.outcome.complete);
    EXPECT_EQ(ready.index->count(request), 3u);
  }
  GetParam().apply(file);
  // The side files from the first open are removed so the next open sees only the damaged main
  // file.
  fs::remove(dir / "search.sqlite-wal");
  fs::remove(dir / "search.sqlite-shm");
  IndexReady ready = prepareIndex(file.string(), channels);
  ASSERT_TRUE(ready.index);
  std::optional<std::size_t> found = ready.index->count(request);
  // count gives no value when the search itself fails.
  if (!found) {
    // Damage that only a search runs into: as its owner does, made anew.
    ASSERT_TRUE(ready.index->damaged());
    // The index is released before SearchIndex::discard, so the file is not held open while it
    // goes.
    ready.index.reset();
    SearchIndex::discard(file.string());
    ready = prepareIndex(file.string(), channels);
    ASSERT_TRUE(ready.index);
    found = ready.index->count(request);
  }
  EXPECT_TRUE(ready.outcome.complete);
  EXPECT_TRUE(ready.index->complete());
  EXPECT_EQ(found, 3u);
}

INSTANTIATE_TEST_SUITE_P(Index, DamagedIndex, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IndexSync, ReadsOnlyChangedFilesAndDropsChannelsGone) {
  test::TempDir dir;
  const std::vector<IndexedChannel> channels = fixtureChannels(dir);
  auto index = SearchIndex::open((dir / "search.sqlite").string(), SearchIndex::Access::write);
  ASSERT_TRUE(index);
  // A new file reports made() and stays incomplete until a first sync has read every channel.
  EXPECT_TRUE(index->made());
  EXPECT_FALSE(index->complete());
  EXPECT_EQ(syncIndex(*index, channels).read, 2);
  EXPECT_TRUE(index->complete());
  // Nothing changed since the last sync, so no file is read again.
  EXPECT_EQ(syncIndex(*index, channels).read, 0);
  // The kitchen's file changes; the science channel leaves the project.
  std::string kitchen = test::readFile(channels[0].cachePath);
  // "Quick pasta" is 11 characters, replaced by "Quick pizza" of the same length.
  kitchen.replace(kitchen.find("Quick pasta"), 11, "Quick pizza");
  test::writeFile(channels[0].cachePath, kitchen);
  const IndexSyncOutcome outcome = syncIndex(*index, {channels[0]});
  EXPECT_EQ(outcome.read, 1);
  EXPECT_EQ(outcome.removed, 1);
  SearchRequest request;
  for (const auto& [query, found] : std::map<std::string, std::size_t>{
           {"pizza", 1}, {"title:pasta", 0}, {"rust", 0}, {"bread", 1}}) {
    request.query = parseQuery(query);
    // pizza is found in the changed kitchen file; title:pasta finds nothing, the old title being
    // gone; rust, from the science channel, is gone with it; bread, in the unchanged kitchen news,
    // stays.
    EXPECT_EQ(index->count(request), found) << query;
  }
}

TEST(IndexSync, MakesAnIndexFromNothingBesideTheOldOneAndPutsItInPlace) {
  test::TempDir dir;
  const std::vector<IndexedChannel> channels = fixtureChannels(dir);
  const fs::path file = dir / "search.sqlite", building = dir / "search.sqlite.building";
  SearchRequest request;
  request.query = parseQuery("slow");
  // What a killed build left, and an index of another layout in place.
  test::writeFile(building, "half a build");
  test::writeFile(file, "");
  {
    // A database with a news table and user_version 1 stands in the index's place; the full build
    // below shows it is not taken as a usable index.
    sqlite::Database old(file.string(), true);
    old.exec("CREATE TABLE news(id INTEGER PRIMARY KEY); PRAGMA user_version=1;");
  }
  // Stopped before it ends: nothing is put in place, nothing left beside.
  const std::atomic<bool> stop = true;
  // stop is already true, so the build stops at once: no index is returned and the half-built file
  // beside is removed.
  EXPECT_FALSE(prepareIndex(file.string(), channels, &stop).index);
  EXPECT_FALSE(fs::exists(building));
  IndexReady ready = prepareIndex(file.string(), channels);
  ASSERT_TRUE(ready.index);
  EXPECT_TRUE(ready.outcome.complete);
  // Both cache files are read, the old file in place not being reused.
  EXPECT_EQ(ready.outcome.read, 2);
  EXPECT_EQ(ready.index->count(request), 3u);
  EXPECT_FALSE(fs::exists(building));
  // Complete: the next start reads only what changed.
  ready.index.reset();
  // After a complete build with nothing changed, the next preparation reads no file.
  EXPECT_EQ(prepareIndex(file.string(), channels).outcome.read, 0);
}

TEST(SavedSearches, WrittenAndReadBack) {
  test::TempDir dir;
  const std::string path = (dir / "searches.json").string();
  EXPECT_TRUE(readSavedSearches(path).problem);  // none yet: no problem
  EXPECT_TRUE(readSavedSearches(path).searches.empty());
  // The name holds non-ASCII marks and the scope is empty, so both must survive the write and
  // read.
  SavedSearch rust{"Rust «news»", "rust -game", {}, SearchOrder::newestFirst};
  SavedSearch science{
      "Science", "\"sea levels\"", {"http://science.example/feed"}, SearchOrder::bestMatch};
  ASSERT_TRUE(writeSavedSearches(path, {rust, science}));
  EXPECT_EQ(readSavedSearches(path).searches, (std::vector<SavedSearch>{rust, science}));

  // A list written by hand: what is not a search is left out; no list at all reads as a problem.
  test::writeFile(path, R"({"searches": [{"name": "A", "query": "a", "order": "best"}, 3,)"
                        R"( {"name": "", "query": "b"}, {"name": "C"}]})");
  // Of the four entries only "A" is kept: 3 is not an object, the next has an empty name and "C"
  // has no query; "best" reads as bestMatch.
  const SavedSearchesRead read = readSavedSearches(path);
  ASSERT_EQ(read.searches.size(), 1u);
  EXPECT_EQ(read.searches[0].order, SearchOrder::bestMatch);
  test::writeFile(path, "[1, 2]");
  // A top-level array holds no list of searches, which reads as notWellFormed.
  EXPECT_EQ(readSavedSearches(path).problem.failure(), Failure::notWellFormed);
}

TEST(SavedSearches, CountTheirUnreadMatches) {
  test::TempDir dir;
  const IndexedChannel science{"http://science.example/feed", (dir / "science.RSS").string(),
                               "Science Daily"};
  std::string text = test::readFile(test::dataFile("search/science.xml"));
  // Inserted before the first </item>, the status marks the first news of the science file read.
  text.insert(text.find("</item>"), "<status>Read</status>");  // the rust news is read
  test::writeFile(science.cachePath, text);
  auto index = SearchIndex::open((dir / "search.sqlite").string(), SearchIndex::Access::write);
  ASSERT_TRUE(index && index->indexChannel(science));
  const SavedSearch rust{"Rust", "rust", {}, SearchOrder::newestFirst};
  EXPECT_EQ(index->count(searchRequestOf(rust)), 2u);
  // Asking for unread matches only drops the read rust news, leaving one of the two.
  EXPECT_EQ(index->count(searchRequestOf(rust, true)), 1u);
  const SavedSearch elsewhere{
      "Rust", "rust", {"http://kitchen.example/feed"}, SearchOrder::newestFirst};
  // Scoped to the kitchen address, the science news are out of reach, so no unread match is left.
  EXPECT_EQ(index->count(searchRequestOf(elsewhere, true)), 0u);
}

}  // namespace
}  // namespace zp
