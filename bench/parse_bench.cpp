// Parsing a feed: the bytes of a 10,000-item RSS 2.0 feed (about 10 MB) and
// of the same news as Atom 1.0 into a filled feed document, read strictly (as
// the cache file) and leniently (as a download), against libxml2 alone
// building its tree from the same bytes with the same options. Goal: at most
// 1.5 times libxml2.
//
// The load path, from the file to the model, as the program takes it: a feed
// file fetched from its file:// address and read leniently (what the
// companion's parse and a channel's fetch do), and a channel's cache file
// loaded by clsItem::Load(false), each against libxml2 building its tree from
// the same file (xmlReadFd).
#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchFolder.h"
#include "FeedGenerator.h"
#include "PairedRuns.h"
#include "base/FileHelpers.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr double kGoalRatio = 1.5;

// The medians of the pairs against the goal, for the summary.
void reportRatio(const std::string& label, const char* baseline,
                 const zpbench::PairedTimes& times) {
  const double ratio = zpbench::median(times.ratios);
  zpbench::reportGoal(
      label,
      zpbench::format("%.1f ms vs ", zpbench::median(times.measured) * 1e3) + baseline +
          zpbench::format(" %.1f ms, ratio %.2f", zpbench::median(times.baseline) * 1e3, ratio) +
          zpbench::format(" (goal <= %.1f: ", kGoalRatio) +
          (ratio <= kGoalRatio ? "met)" : "NOT met)"));
}

double libxml2Parse(const std::string& bytes) {
  return zpbench::timed([&] {
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  kParseOptions);
    if (!doc) std::abort();
    xmlFreeDoc(doc);
  });
}

// Loads the bytes as a downloaded feed is loaded. The feed document is
// destroyed after the clock stops and before the baseline runs, so that both
// sides start from the same heap. itemsRead gets the number of items read.
double ourParse(const std::string& bytes, int& itemsRead, bool fetched) {
  auto out = std::make_unique<zp::clsRSS>();
  zp::FeedReadOptions options;
  options.fetched = fetched;  // lenient reading, entities, encodings: as a download is read
  options.address = "https://news.example.org/feed";
  const double seconds = zpbench::timed([&] {
    if (!zp::readFeed(bytes, *out, options).isOk()) std::abort();
  });
  const zp::clsRSSChannel* ch = out->objColChannels.Item(1);
  itemsRead = ch ? ch->objColItems.Count() : 0;
  return seconds;
}

// range(0): items; range(1): 0 RSS 2.0, 1 Atom 1.0; range(2): 1 read as a
// fetched feed (lenient), 0 as the cache file is read (strict).
void BM_ParseFeed(benchmark::State& state) {
  const int itemCount = static_cast<int>(state.range(0));
  const bool atom = state.range(1) == 1;
  const bool fetched = state.range(2) == 1;
  zpbench::FeedGenerator gen;
  const auto news = gen.items(0, itemCount);
  const std::string bytes = atom ? gen.atom(news) : gen.rss(news);
  zpbench::PairedTimes times;
  int itemsRead = 0;
  for (auto _ : state) {
    times.run(
        state, [&] { return ourParse(bytes, itemsRead, fetched); },
        [&] { return libxml2Parse(bytes); });
    // The parse must really have read every item, or the figure means nothing.
    if (itemsRead != itemCount) state.SkipWithError("items were lost");
  }
  times.setCounters(state);
  state.counters["feed_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
  reportRatio(std::string("parse ") + std::to_string(itemCount) +
                  (atom ? " Atom entries" : " RSS items") + (fetched ? ", lenient" : ", strict"),
              "libxml2", times);
}
BENCHMARK(BM_ParseFeed)
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1})
    ->Args({10000, 1, 0})
    ->Args({10000, 1, 1})
    ->Iterations(21)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// xmlReadFile, by its descriptor: the program's external entity loader,
// which refuses every file, would refuse the path.
double libxml2ReadFile(const std::string& path) {
  return zpbench::timed([&] {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    xmlDocPtr doc = fd < 0 ? nullptr : xmlReadFd(fd, nullptr, nullptr, kParseOptions);
    if (fd >= 0) ::close(fd);
    if (!doc) std::abort();
    xmlFreeDoc(doc);
  });
}

// range(0): items; range(1): 0 the feed file fetched and read leniently, 1 the
// channel's cache file loaded.
void BM_LoadPath(benchmark::State& state) {
  const int itemCount = static_cast<int>(state.range(0));
  const bool cache = state.range(1) == 1;
  zpbench::BenchFolder folder{"parse-bench"};
  zpbench::FeedGenerator gen;
  const std::string feedPath = (folder.dir / "feed.xml").string();
  if (!zp::writeFileAtomically(feedPath, gen.rss(gen.items(0, itemCount)))) std::abort();
  zp::clsItem channel;
  channel.intType = zp::kChannel;
  channel.strURL = "file://" + feedPath;
  if (cache && (!channel.Load(false) || !std::filesystem::exists(channel.localPath())))
    std::abort();  // the first load stores the cache file
  channel.Clear();
  const std::string path = cache ? channel.localPath() : feedPath;
  zpbench::PairedTimes times;
  int itemsRead = 0;
  for (auto _ : state) {
    times.run(
        state,
        [&] {
          auto out = std::make_unique<zp::clsRSS>();
          const double seconds = zpbench::timed([&] {
            if (cache) {
              if (!channel.Load(false)) std::abort();
            } else {
              zp::FeedReadOptions options;
              options.fetched = true;
              options.address = channel.strURL;
              zp::FetchedDocument doc = zp::fetchDocument(channel.strURL, "", "");
              if (!doc.status || !zp::readFeed(doc.bytes, *out, options).isOk()) std::abort();
            }
          });
          const zp::clsRSS& read = cache ? channel.objRSS : *out;
          itemsRead =
              read.objColChannels.Count() ? read.objColChannels.Item(1)->objColItems.Count() : 0;
          channel.Clear();
          return seconds;
        },
        [&] { return libxml2ReadFile(path); });
    if (itemsRead != itemCount) state.SkipWithError("items were lost");
  }
  times.setCounters(state);
  reportRatio(std::string("load ") + std::to_string(itemCount) +
                  (cache ? " items from the cache file (Load)"
                         : " items from a feed file (fetched, lenient)"),
              "xmlReadFd", times);
}
BENCHMARK(BM_LoadPath)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
