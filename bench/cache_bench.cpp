// The cache file round trip of 50,000 items: the document written as the
// file writer writes it (getXML, then ISO-8859-1) and read back (loadBytes,
// then readFeed), against libxml2 alone parsing the written bytes. Goal: at
// most 3 times libxml2.
//
// A second case goes through real files the way a channel does: writeXML into
// the cache folder, then Load from it, against libxml2 parsing the file's bytes.
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FeedGenerator.h"
#include "PairedRuns.h"
#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/clsItem.h"

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr double kGoalRatio = 3;
constexpr int kItems = 50000;

// The two lines the file writer puts before the document (clsItem::writeXML).
constexpr std::string_view kCacheFileHead =
    "<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n"
    " <!-- generator='Zorvik Pelrin/1.0.0' -->\r\n";

double libxml2Parse(const std::string& bytes) {
  return zpbench::timed([&] {
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  kParseOptions);
    if (!doc) std::abort();
    xmlFreeDoc(doc);
  });
}

const zp::clsRSS& storedDocument() {
  static const zp::clsRSS doc = [] {
    zp::clsRSS d;
    zpbench::FeedGenerator gen;
    zpbench::FeedGenerator::fill(d, gen.items(0, kItems), true);
    return d;
  }();
  return doc;
}

int itemCount(const zp::clsRSS& doc) {
  const zp::clsRSSChannel* ch = doc.objColChannels.Item(1);
  return ch ? ch->objColItems.Count() : 0;
}

// The summary line; only the in-memory round trip carries the goal.
void summarise(const std::string& label, const zpbench::PairedTimes& times, bool isGoal) {
  const double ratio = zpbench::median(times.ratios);
  std::string line = zpbench::format("%.0f ms vs libxml2 %.0f ms, ratio %.2f",
                                     zpbench::median(times.measured) * 1e3,
                                     zpbench::median(times.baseline) * 1e3, ratio);
  if (isGoal) {
    line += zpbench::format(" (goal <= %.0f: ", kGoalRatio);
    line += ratio <= kGoalRatio ? "met)" : "NOT met)";
  } else {
    line += " (for information)";
  }
  zpbench::reportGoal(label, line);
}

void BM_CacheRoundTrip(benchmark::State& state) {
  const zp::clsRSS& doc = storedDocument();
  zpbench::PairedTimes times;
  std::string written;
  int itemsRead = 0;
  // The document read back and the bytes of the last round are released
  // after the clock stops and before the baseline runs, so that both sides
  // start from the same heap.
  auto roundTrip = [&] {
    auto back = std::make_unique<zp::clsRSS>();
    std::string bytes;
    const double seconds = zpbench::timed([&] {
      std::string text(kCacheFileHead);
      text += doc.getXML();
      bytes = zp::utf8ToLatin1(text + "\r\n");
      if (!zp::readFeed(bytes, *back).isOk()) std::abort();
    });
    itemsRead = itemCount(*back);
    written.swap(bytes);
    return seconds;
  };
  roundTrip();  // makes the bytes that libxml2 parses in every pair
  for (auto _ : state) {
    times.run(state, roundTrip, [&] { return libxml2Parse(written); });
    if (itemsRead != kItems) state.SkipWithError("items were lost");
  }
  times.setCounters(state);
  state.counters["file_MB"] = static_cast<double>(written.size()) / 1e6;
  summarise("cache round trip 50k items (memory)", times, true);
}
BENCHMARK(BM_CacheRoundTrip)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CacheRoundTripFiles(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("zp-cache-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "RSS");
  zp::setProgramFolder(folder.string());

  zp::clsItem writer;
  writer.intType = zp::kChannel;
  writer.strURL = "https://news.example.org/rss";
  zpbench::FeedGenerator gen;
  zpbench::FeedGenerator::fill(writer.objRSS, gen.items(0, kItems), true);

  zpbench::PairedTimes times;
  bool intact = true;
  // As in the memory case, the channel read back is released untimed before
  // the baseline runs.
  auto roundTrip = [&] {
    zp::clsItem reader;
    reader.intType = zp::kChannel;
    reader.strURL = writer.strURL;
    const double seconds = zpbench::timed([&] {
      if (!writer.writeXML()) std::abort();
      if (!reader.Load(false)) std::abort();
    });
    intact = reader.countNewItems() == writer.countNewItems() && itemCount(reader.objRSS) == kItems;
    return seconds;
  };
  roundTrip();
  const std::string written = zp::readWholeFile(writer.localPath());
  for (auto _ : state) {
    times.run(state, roundTrip, [&] { return libxml2Parse(written); });
    if (!intact) state.SkipWithError("items or read states were lost");
  }
  fs::remove_all(folder);
  times.setCounters(state);
  summarise("cache round trip 50k items (files: clsItem::writeXML + Load)", times, false);
}
BENCHMARK(BM_CacheRoundTripFiles)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
