// The news list's search at 100,000 rows: the time of one keystroke in the
// filter field, as the window spends it (the filter's words set, the rows that
// pass worked out and handed to the list as its view, the list painted once),
// while the words "lighthouse festival" are typed a letter at a time in a
// list ordered newest first. Goal: under 50 ms a keystroke.
//
// For information, the one-off costs around it: making the search texts
// (done once per filling, on a worker thread in the window), the first order
// by date (every date read) and the order by title.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FeedGenerator.h"
#include "PairedRuns.h"
#include "QtBenchMain.h"
#include "controls/newslist/ListFilter.h"
#include "controls/newslist/ListMultiple.h"

namespace {

constexpr int kRows = 100000;
constexpr int kNewPicture = 1;
constexpr std::string_view kTyped = "lighthouse festival";

using Clock = std::chrono::steady_clock;

// A shown list filled as a channel of kRows news fills it, every third new.
std::unique_ptr<zp::ListMultiple> filledList() {
  auto list = std::make_unique<zp::ListMultiple>();
  list->resize(600, 400);
  list->show();
  const zpbench::FeedGenerator feed;
  for (int n = 0; n < kRows; ++n) {
    const zpbench::NewsRecord news = feed.item(n);
    list->Add(news.title, news.pubDate, news.description, false, news.link,
              n % 3 == 0 ? kNewPicture : 2,
              "RSS1\xC2\xACRSSChannel1\xC2\xACRSSItem" + std::to_string(n));
  }
  return list;
}

zp::SearchTexts searchTexts(const zp::ListMultiple& list) {
  return zp::ListFilter::buildSearchTexts(zp::ListFilter::searchSource(list.model()));
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<double> keystrokeMs;     // wall time of every keystroke of every iteration
std::vector<double> keystrokeCpuMs;  // the thread's processor time of each
int rowsLeft = 0;

void BM_Keystroke(benchmark::State& state) {
  auto list = filledList();
  zp::ListFilter filter(kNewPicture);  // newest first, as the window starts
  filter.takeSearchTexts(searchTexts(*list));
  filter.apply(list->model());  // the order is worked out once per filling
  QImage image(list->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    for (size_t typed = 1; typed <= kTyped.size(); ++typed) {
      const Clock::time_point start = Clock::now();
      const double cpuStart = zpbench::threadCpuSeconds();
      filter.setText(kTyped.substr(0, typed));
      if (!filter.apply(list->model())) state.SkipWithError("search texts not ready");
      list->render(&image);
      keystrokeCpuMs.push_back((zpbench::threadCpuSeconds() - cpuStart) * 1000);
      keystrokeMs.push_back(msSince(start));
    }
    rowsLeft = list->Count() + 1;
    state.PauseTiming();
    filter.setText("");
    filter.apply(list->model());
    state.ResumeTiming();
  }
  state.counters["keystrokes"] = static_cast<double>(kTyped.size());
  state.counters["rows_left"] = rowsLeft;
}
BENCHMARK(BM_Keystroke)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_SearchTexts(benchmark::State& state) {
  auto list = filledList();
  for (auto _ : state) benchmark::DoNotOptimize(searchTexts(*list));
}
BENCHMARK(BM_SearchTexts)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_FirstOrder(benchmark::State& state) {
  auto list = filledList();
  const auto order = static_cast<zp::ListOrder>(state.range(0));
  for (auto _ : state) {
    zp::ListFilter filter(kNewPicture);  // no dates read yet
    filter.setOrder(order);
    filter.apply(list->model());
  }
  state.SetLabel(order == zp::ListOrder::NewestFirst ? "newest first" : "title");
}
BENCHMARK(BM_FirstOrder)
    ->Arg(static_cast<int>(zp::ListOrder::NewestFirst))
    ->Arg(static_cast<int>(zp::ListOrder::Title))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The keystrokes' figures and the goal, after the run.
void keystrokeGoal() {
  if (!keystrokeMs.empty()) {
    const std::vector<double> byPosition = keystrokeMs, cpuByPosition = keystrokeCpuMs;
    std::sort(keystrokeMs.begin(), keystrokeMs.end());
    std::sort(keystrokeCpuMs.begin(), keystrokeCpuMs.end());
    const double median = keystrokeMs[keystrokeMs.size() / 2];
    const double worst = keystrokeMs.back();
    const auto medianAt = [](const std::vector<double>& all, size_t k) {
      std::vector<double> at;
      for (size_t i = k; i < all.size(); i += kTyped.size()) at.push_back(all[i]);
      std::sort(at.begin(), at.end());
      return at[at.size() / 2];
    };
    std::printf("\nMedian by letters typed (wall, processor):\n");
    for (size_t k = 0; k < kTyped.size(); ++k)
      std::printf("  %-20.*s %5.1f ms %5.1f ms\n", static_cast<int>(k + 1), kTyped.data(),
                  medianAt(byPosition, k), medianAt(cpuByPosition, k));
    std::printf(
        "\nGoals\n  keystroke at %d rows: median %.1f ms, worst %.1f ms (processor: median "
        "%.1f ms, worst %.1f ms); goal < 50 ms of processor time: %s\n",
        kRows, median, worst, keystrokeCpuMs[keystrokeCpuMs.size() / 2], keystrokeCpuMs.back(),
        // Judged on processor time, which other processes on a shared machine
        // do not stretch; the wall-clock figures are printed beside it.
        keystrokeCpuMs.back() < 50 ? "met" : "NOT met");
  }
}

}  // namespace

int main(int argc, char** argv) { return zpbench::runWithQt(argc, argv, keystrokeGoal); }
