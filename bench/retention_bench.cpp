// Retention on a channel of 100,000 news trimmed to 1,000 (keepNews 1,000,
// unread ones too), on a worker thread as the program runs it. Two cases:
//
// - the document alone: applyRetention on a loaded document; goal under 1 s.
// - the start-up pass on a real cache file: trimChannels (read, thin, write
//   the file with its side file and row cache), against the baseline of
//   reading the same cache file once (clsItem::Load) in the same run; for
//   information, with the ratio.
//
// Each iteration starts from a freshly filled document or a freshly written
// file; making them is left out of the timing.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "FeedGenerator.h"
#include "PairedRuns.h"
#include "base/DataLocations.h"
#include "feed/Retention.h"
#include "feed/clsRSS.h"
#include "project/ChannelRefresh.h"
#include "project/ChannelRetention.h"
#include "project/Settings.h"
#include "project/clsItem.h"

namespace {

constexpr int kNews = 100000;
constexpr int kKept = 1000;
constexpr double kGoalSeconds = 1.0;
// Later than every generated news, so that only the count decides.
constexpr std::int64_t kNow = 1710500000;

const zp::RetentionLimits kLimits{kKept, 0, true};

// The worker's own processor time in the last onAWorker: the machine is
// shared, and the wall clock counts the time other processes held the core.
double& lastCpuSeconds() {
  static double seconds = 0;
  return seconds;
}

// f() on a thread of its own, as a worker runs it; its seconds.
template <class F>
double onAWorker(F&& f) {
  double seconds = 0;
  std::thread worker([&] {
    const double cpu0 = zpbench::threadCpuSeconds();
    seconds = zpbench::timed(f);
    lastCpuSeconds() = zpbench::threadCpuSeconds() - cpu0;
  });
  worker.join();
  return seconds;
}

const std::vector<zpbench::NewsRecord>& news() {
  static const std::vector<zpbench::NewsRecord> all = zpbench::FeedGenerator().items(0, kNews);
  return all;
}

int itemCount(const zp::clsRSS& doc) {
  const zp::clsRSSChannel* ch = doc.objColChannels.Item(1);
  return ch ? ch->objColItems.Count() : 0;
}

void BM_RetentionDocument(benchmark::State& state) {
  std::vector<double> times, cpuTimes;
  bool right = true;
  for (auto _ : state) {
    auto doc = std::make_unique<zp::clsRSS>();
    zpbench::FeedGenerator::fill(*doc, news(), true);
    int removed = 0;
    const double t = onAWorker([&] { removed = zp::applyRetention(*doc, kLimits, kNow); });
    state.SetIterationTime(t);
    times.push_back(t);
    cpuTimes.push_back(lastCpuSeconds());
    // Starred news stay past the limit; the generator stars none.
    right = right && itemCount(*doc) == kKept && removed == kNews - kKept;
  }
  if (!right) state.SkipWithError("not trimmed to the limit");
  const double ms = zpbench::median(times) * 1e3;
  const double cpuMs = zpbench::median(cpuTimes) * 1e3;
  state.counters["median_ms"] = ms;
  state.counters["cpu_ms"] = cpuMs;
  zpbench::reportGoal("retention 100k -> 1k, document",
                      zpbench::format("%.0f ms, worker cpu %.0f ms (goal < %.0f ms: ", ms, cpuMs,
                                      kGoalSeconds * 1e3) +
                          (ms < kGoalSeconds * 1e3 ? "met)" : "NOT met)"));
}
BENCHMARK(BM_RetentionDocument)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RetentionStartUpPass(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("zp-retention-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "RSS");
  zp::setProgramFolder(folder.string());
  zp::Settings settings;
  settings.keepNews = kKept;
  settings.removeUnread = true;

  zp::clsItem writer;
  writer.intType = zp::kChannel;
  writer.strKey = "RSS1";
  writer.strURL = "https://news.example.org/rss";
  zpbench::FeedGenerator::fill(writer.objRSS, news(), true);
  const std::vector<zp::ChannelParticulars> channels = {zp::particularsOf(writer)};

  zpbench::PairedTimes times;
  bool right = true;
  auto pass = [&] {
    zp::setRetentionSettings(zp::Settings{});
    if (!writer.writeXML()) std::abort();  // the untrimmed file again
    zp::setRetentionSettings(settings);
    std::vector<zp::ChannelTrimmed> trimmed;
    const double seconds = onAWorker([&] { trimmed = zp::trimChannels(channels, kNow); });
    right = right && trimmed.size() == 1 && trimmed[0].removed == kNews - kKept;
    return seconds;
  };
  auto readOnce = [&] {
    if (!writer.writeXML()) std::abort();
    zp::clsItem reader;
    zp::channelItemOf(channels[0], reader);
    const double seconds = onAWorker([&] {
      if (!reader.Load(false)) std::abort();
    });
    right = right && itemCount(reader.objRSS) == kNews;
    return seconds;
  };
  for (auto _ : state) times.run(state, pass, readOnce);
  if (!right) state.SkipWithError("not trimmed to the limit, or the file did not read");
  zp::setRetentionSettings(zp::Settings{});
  fs::remove_all(folder);
  times.setCounters(state);
  zpbench::reportGoal(
      "retention 100k -> 1k, start-up pass on the cache file",
      zpbench::format("%.0f ms vs reading the file once %.0f ms, ratio %.2f (for information)",
                      zpbench::median(times.measured) * 1e3, zpbench::median(times.baseline) * 1e3,
                      zpbench::median(times.ratios)));
}
BENCHMARK(BM_RetentionStartUpPass)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
