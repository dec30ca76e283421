// The search index over a reader's whole archive (search/SearchIndex.h):
// 1,000,000 generated news in 2,000 channels of 500 (SearchCorpus.h), their
// cache files written as the program writes them, once, into a folder that
// later runs reuse (ZP_SEARCH_BENCH_DATA; ZP_SEARCH_BENCH_NEWS scales the
// run down). Measured, each against a baseline of the same run:
// - making the index from the cache files (prepareIndex, from nothing)
//   against reading the same cache files alone (readFeedFile); goal <= 2x;
// - 100 queries of one to three words drawn by frequency (common, middling
//   and rare words), newest first, at most 200 results, against a linear
//   scan of the same texts folded in memory (the news list's matcher);
//   goals: median < 50 ms, worst < 100 ms;
// - a channel of 500 news indexed again after a merge brought 20 news, as
//   the refresh engine's worker does it; goal < 50 ms;
// - the index's size against the cache files'.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "PairedRuns.h"
#include "SearchCorpus.h"
#include "base/DataLocations.h"
#include "feed/FeedReader.h"
#include "project/IndexFollower.h"
#include "project/clsItem.h"
#include "search/IndexSync.h"
#include "search/IndexedNews.h"
#include "search/NewsMatcher.h"
#include "search/SearchIndex.h"

namespace {

namespace fs = std::filesystem;
using namespace zpbench;

constexpr int kNewsPerChannel = 500;

int newsWanted() {
  const char* wanted = std::getenv("ZP_SEARCH_BENCH_NEWS");
  return wanted ? std::max(kNewsPerChannel, std::atoi(wanted)) : 1'000'000;
}

struct Archive {
  fs::path folder;
  std::vector<zp::IndexedChannel> channels;
  std::uintmax_t cacheBytes = 0;
  std::size_t news = 0;  // not deleted
  SearchCorpus corpus;
};

Archive& archive() {
  static Archive a = [] {
    Archive made;
    const int channels = newsWanted() / kNewsPerChannel;
    const char* given = std::getenv("ZP_SEARCH_BENCH_DATA");
    made.folder = given ? fs::path(given)
                        : fs::temp_directory_path() /
                              ("zp-search-bench-" + std::to_string(channels * kNewsPerChannel));
    fs::create_directories(made.folder / "RSS");
    fs::create_directories(made.folder / "Data");
    zp::setProgramFolder(made.folder.string());
    const bool written = fs::exists(made.folder / "written");
    if (!written)
      std::fprintf(stderr, "Writing %d channels into %s...\n", channels, made.folder.c_str());
    for (int c = 0; c < channels; ++c) {
      zp::clsItem item;
      item.intType = zp::kChannel;
      item.strURL = "https://c" + std::to_string(c) + ".example.org/feed";
      if (!written) {
        made.corpus.fillChannel(item.objRSS.objColChannels.Add(), c, kNewsPerChannel);
        if (!item.writeXML()) std::abort();
      }
      made.channels.push_back(zp::indexedChannelOf(item));
      made.cacheBytes += fs::file_size(item.localPath());
    }
    std::ofstream(made.folder / "written") << channels << "\n";
    return made;
  }();
  return a;
}

std::string indexPath() { return zp::searchIndexPath(); }

std::uintmax_t indexBytes() {
  std::uintmax_t bytes = 0;
  for (const char* suffix : {"", "-wal"})
    if (fs::exists(indexPath() + suffix)) bytes += fs::file_size(indexPath() + suffix);
  return bytes;
}

std::shared_ptr<zp::SearchIndex> openIndex() {
  static std::shared_ptr<zp::SearchIndex> index;
  if (!index) {
    index = zp::prepareIndex(indexPath(), archive().channels).index;
    if (!index) std::abort();
  }
  return index;
}

void BM_BuildIndex(benchmark::State& state) {
  Archive& a = archive();
  PairedTimes times;
  std::optional<std::size_t> indexed;
  for (auto _ : state) {
    times.run(
        state,
        [&] {
          zp::SearchIndex::discard(indexPath());
          ::sync();
          return timed([&] {
            zp::IndexReady ready = zp::prepareIndex(indexPath(), a.channels);
            zp::SearchRequest every;
            every.query = zp::parseQuery("-zzzqqq");
            indexed = ready.index->count(every);
          });
        },
        [&] {
          return timed([&] {
            for (const zp::IndexedChannel& channel : a.channels) {
              zp::clsRSS document;
              if (!zp::readFeedFile(channel.cachePath, document)) std::abort();
            }
          });
        });
  }
  times.setCounters(state);
  state.counters["news"] = static_cast<double>(indexed.value_or(0));
  reportGoal("index made from the cache files / readFeedFile alone",
             format("%.1f s / %.1f s, ratio %.2f (goal <= 2: ", median(times.measured),
                    median(times.baseline), median(times.ratios)) +
                 (median(times.ratios) <= 2 ? "met)" : "not met)"));
  reportGoal("index size / cache files' size",
             format("%.0f MB / %.0f MB, ratio %.2f", indexBytes() / 1e6, a.cacheBytes / 1e6,
                    static_cast<double>(indexBytes()) / static_cast<double>(a.cacheBytes)));
}
BENCHMARK(BM_BuildIndex)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// 100 queries of one to three words: a third of common words (the 100
// commonest), a third of middling ones (ranks 300 to 3,000), a third rare
// (ranks 5,000 to 40,000); the same list in every run.
std::vector<std::string> queries(const SearchCorpus& corpus) {
  std::vector<std::string> out;
  std::uint64_t seed = 42;
  auto below = [&seed](int n) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((seed >> 33) % static_cast<std::uint64_t>(n));
  };
  const int bands[][2] = {{0, 100}, {300, 3000}, {5000, SearchCorpus::kVocabulary}};
  for (int q = 0; q < 100; ++q) {
    const int* band = bands[q % 3];
    std::string text;
    for (int w = 0; w <= (q / 3) % 3; ++w)
      text.append(w ? " " : "").append(corpus.word(band[0] + below(band[1] - band[0])));
    out.push_back(text);
  }
  return out;
}

// Every news's texts folded, newest first, as the news list's matcher holds them.
std::vector<zp::FoldedNews> foldedArchive() {
  struct Dated {
    std::int64_t date;
    zp::FoldedNews news;
  };
  std::vector<Dated> all;
  for (const zp::IndexedChannel& channel : archive().channels) {
    zp::clsRSS document;
    if (!zp::readFeedFile(channel.cachePath, document)) std::abort();
    const std::string name = document.objColChannels.Item(1)->strTitle + " " + channel.address;
    for (const zp::IndexedNews& news : zp::indexedNewsOf(document)) {
      if (news.status == zp::Deleted) continue;
      const zp::IndexedText text = zp::indexedTextOf(*news.item);
      all.push_back(
          {news.date, zp::foldNews({text.title, text.author, text.categories, text.body, name})});
    }
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Dated& a, const Dated& b) { return a.date > b.date; });
  std::vector<zp::FoldedNews> out;
  out.reserve(all.size());
  for (Dated& d : all) out.push_back(std::move(d.news));
  return out;
}

void BM_Queries(benchmark::State& state) {
  std::shared_ptr<zp::SearchIndex> index = openIndex();
  const std::vector<zp::FoldedNews> folded = foldedArchive();
  const std::vector<std::string> list = queries(archive().corpus);
  std::vector<double> searched, scanned;
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const std::string& text : list) {
      zp::SearchRequest request;
      request.query = zp::parseQuery(text);
      std::size_t found = 0, matched = 0;
      auto search = [&] {
        return timed(
            [&] { found = index->search(request).value_or(std::vector<zp::SearchHit>{}).size(); });
      };
      auto scan = [&] {
        return timed([&] {
          matched = 0;
          for (const zp::FoldedNews& news : folded)
            if (zp::matchesQuery(request.query, news) && ++matched == request.limit) break;
        });
      };
      const bool first = searched.size() % 2 == 0;
      const double a = first ? search() : scan();
      const double b = first ? scan() : search();
      searched.push_back(first ? a : b);
      scanned.push_back(first ? b : a);
      if (found != matched) state.SkipWithError(("the scan found otherwise: " + text).c_str());
      hits += found;
    }
    state.SetIterationTime(std::accumulate(searched.begin(), searched.end(), 0.0));
  }
  const double worst = *std::max_element(searched.begin(), searched.end());
  state.counters["median_ms"] = median(searched) * 1e3;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["scan_median_ms"] = median(scanned) * 1e3;
  state.counters["hits"] = static_cast<double>(hits);
  reportGoal("100 queries, at most 200 results (index / linear scan)",
             format("median %.1f / %.1f ms, ", median(searched) * 1e3, median(scanned) * 1e3) +
                 format("worst %.1f / %.1f ms (goals < 50 and < 100 ms: ", worst * 1e3,
                        *std::max_element(scanned.begin(), scanned.end()) * 1e3) +
                 (median(searched) < 0.05 && worst < 0.1 ? "met)" : "not met)"));
}
BENCHMARK(BM_Queries)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A channel of 500 news after a merge that brought 20: its rows brought in
// step from the document just written (as the follower does on the
// engine's worker), and, for information, from its file read again.
void BM_ReindexChannel(benchmark::State& state) {
  std::shared_ptr<zp::SearchIndex> index = openIndex();
  Archive& a = archive();
  std::vector<double> fromDocument, fromFile;
  int round = 0;
  for (auto _ : state) {
    const zp::IndexedChannel& channel =
        a.channels[static_cast<size_t>(round * 37) % a.channels.size()];
    zp::clsItem item;
    item.intType = zp::kChannel;
    item.strURL = channel.address;
    if (!item.Load(false)) std::abort();
    zp::clsRSS fresh;
    // News no run brought before: a channel id of this process's own.
    a.corpus.fillChannel(fresh.objColChannels.Add(), 1'000'000 + ::getpid() * 16 + round, 20);
    fresh.objColChannels.Item(1)->strTitle = item.objRSS.objColChannels.Item(1)->strTitle;
    item.objRSS.Merge(fresh, 1710407565);
    if (!item.writeXML()) std::abort();
    fromDocument.push_back(timed([&] { index->indexChannel(channel, &item.objRSS); }));
    state.SetIterationTime(fromDocument.back());
    // The same once more from the file: nothing changed, so a mark or a
    // start-up finds it cheap; forced by a changed stamp.
    fs::last_write_time(channel.cachePath, fs::file_time_type::clock::now());
    fromFile.push_back(timed([&] { index->indexChannel(channel); }));
    ++round;
  }
  state.counters["median_ms"] = median(fromDocument) * 1e3;
  state.counters["from_file_ms"] = median(fromFile) * 1e3;
  reportGoal("a channel of 500 news indexed after a merge of 20",
             format("median %.1f ms, worst %.1f ms (goal < 50 ms: ", median(fromDocument) * 1e3,
                    *std::max_element(fromDocument.begin(), fromDocument.end()) * 1e3) +
                 (median(fromDocument) < 0.05 ? "met)" : "not met)") +
                 format("; read from its file again %.1f ms", median(fromFile) * 1e3));
}
BENCHMARK(BM_ReindexChannel)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
