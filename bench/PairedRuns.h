#pragma once
// Timing helpers shared by the core benches. The machine is shared, so a
// measured routine and its baseline run in pairs inside the same iteration,
// in alternating order, and the figure that counts is the median of the
// per-pair ratios: a burst of foreign load slows both sides of a pair alike.
// Each bench records its goals; its main prints them after the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace zpbench {

using Clock = std::chrono::steady_clock;

// Seconds taken by f().
template <class F>
double timed(F&& f) {
  const Clock::time_point t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// CPU seconds this thread has used: unlike the wall clock, it does not count
// the time other processes held the core, so it shows what a quiet machine
// would take when the run is otherwise CPU-bound.
inline double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Times measured and baseline once per iteration, alternating which goes first,
// and reports the measured time as the iteration time (the benchmark must use
// UseManualTime). Collects the times for the summary.
struct PairedTimes {
  std::vector<double> measured, baseline, ratios;

  template <class M, class B>
  void run(benchmark::State& state, M&& measuredRun, B&& baselineRun) {
    double m = 0, b = 0;
    if (measured.size() % 2 == 0) {
      m = measuredRun();
      b = baselineRun();
    } else {
      b = baselineRun();
      m = measuredRun();
    }
    measured.push_back(m);
    baseline.push_back(b);
    ratios.push_back(m / b);
    state.SetIterationTime(m);
  }

  // Median figures as counters: measured and baseline in ms, and the ratio.
  void setCounters(benchmark::State& state) const {
    state.counters["median_ms"] = median(measured) * 1e3;
    state.counters["baseline_ms"] = median(baseline) * 1e3;
    state.counters["ratio"] = median(ratios);
  }
};

// Goal lines, printed after all benchmarks ran. A later run of the same goal
// (the same label) replaces the earlier one.
inline std::vector<std::pair<std::string, std::string>>& goalLines() {
  static std::vector<std::pair<std::string, std::string>> lines;
  return lines;
}

inline void reportGoal(const std::string& label, const std::string& line) {
  for (auto& [l, text] : goalLines()) {
    if (l == label) {
      text = line;
      return;
    }
  }
  goalLines().emplace_back(label, line);
}

inline std::string format(const char* fmt, double a, double b = 0, double c = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

inline int runBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!goalLines().empty()) std::printf("\nGoals (medians of this run):\n");
  for (const auto& [label, line] : goalLines())
    std::printf("  %s: %s\n", label.c_str(), line.c_str());
  return 0;
}

}  // namespace zpbench
