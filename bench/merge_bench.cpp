// The refresh's merge: a fresh feed of 10,000 items, half of them news the
// cache already holds (one in ten of those with a later date) and half new,
// merged into a stored document of 10,000, 30,000 or 100,000 items that
// carries read states. Goals: under 20 ms for 100,000 stored, and a cost that
// grows about linearly with the stored items.
//
// The merge changes the stored document, so every iteration gets a freshly
// filled one; filling and destroying it are left out of the timing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FeedGenerator.h"
#include "PairedRuns.h"
#include "feed/clsRSS.h"

namespace {

constexpr int kFreshItems = 10000;
constexpr double kGoalMs = 20;
constexpr int kGoalStored = 100000;

// The fresh feed for a cache of `stored` items: the newest half of it repeats
// stored news, the other half is new.
std::vector<zpbench::NewsRecord> freshNews(const zpbench::FeedGenerator& gen, int stored) {
  std::vector<zpbench::NewsRecord> news;
  const int first = stored - kFreshItems / 2;
  for (int n = first + kFreshItems - 1; n >= first; --n)
    news.push_back(gen.item(n, n < stored && n % 10 == 0 ? 1 : 0));
  return news;
}

struct Medians {
  double wallMs, cpuMs;
};

// The medians of every stored size run so far, for the summary.
std::map<int, Medians>& mediansByStored() {
  static std::map<int, Medians> m;
  return m;
}

// The growth: the cost of each further stored item between 10k and 30k and
// between 30k and 100k. The fresh feed's own work is the same at every size,
// so it drops out; equal slopes mean linear growth.
std::string growthLine() {
  const auto& m = mediansByStored();
  std::string line;
  for (const auto& [n, med] : m)
    line += zpbench::format("%.0fk %.2f ms (cpu %.2f); ", n / 1000.0, med.wallMs, med.cpuMs);
  if (m.count(10000) && m.count(30000) && m.count(kGoalStored)) {
    const double first = (m.at(30000).cpuMs - m.at(10000).cpuMs) * 1e6 / 20000;
    const double second = (m.at(kGoalStored).cpuMs - m.at(30000).cpuMs) * 1e6 / 70000;
    const double ratio = second / first;
    line += zpbench::format("cpu ns per further stored item: %.0f (10k-30k), %.0f (30k-100k)",
                            first, second);
    line += ratio > 0.67 && ratio < 1.5 ? ", about linear" : ", NOT linear";
  }
  return line;
}

void BM_Merge(benchmark::State& state) {
  const int stored = static_cast<int>(state.range(0));
  zpbench::FeedGenerator gen;
  const std::vector<zpbench::NewsRecord> storedNews = gen.items(0, stored);
  zp::clsRSS fresh;
  zpbench::FeedGenerator::fill(fresh, freshNews(gen, stored), false);

  std::vector<double> times, cpuTimes;
  bool allChanged = true;
  int merged = 0;
  for (auto _ : state) {
    auto doc = std::make_unique<zp::clsRSS>();
    zpbench::FeedGenerator::fill(*doc, storedNews, true);
    bool changed = false;
    const double cpu0 = zpbench::threadCpuSeconds();
    const double t = zpbench::timed([&] { changed = doc->Merge(fresh, 1); });
    cpuTimes.push_back(zpbench::threadCpuSeconds() - cpu0);
    state.SetIterationTime(t);
    times.push_back(t);
    allChanged = allChanged && changed;
    merged = doc->objColChannels.Item(1)->objColItems.Count();
  }
  // Every fresh item must have been seen: the new half appended, nothing lost.
  if (!allChanged || merged != stored + kFreshItems / 2)
    state.SkipWithError("the merge did not append the new news");

  state.SetComplexityN(stored);
  const double ms = zpbench::median(times) * 1e3;
  const double cpuMs = zpbench::median(cpuTimes) * 1e3;
  state.counters["median_ms"] = ms;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["ns_per_stored"] = ms * 1e6 / stored;
  mediansByStored()[stored] = {ms, cpuMs};

  zpbench::reportGoal("merge, cost by stored items", growthLine());
  if (stored == kGoalStored)
    zpbench::reportGoal(
        "merge 100k stored x 10k fresh",
        zpbench::format("%.2f ms, thread cpu %.2f ms (goal < %.0f ms: ", ms, cpuMs, kGoalMs) +
            (ms < kGoalMs ? "met)" : "NOT met)"));
}
BENCHMARK(BM_Merge)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(10)
    ->UseManualTime()
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
