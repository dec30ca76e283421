#pragma once
// The news list's benches drive Qt widgets: they run inside a QApplication,
// on the offscreen platform unless another is asked for.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace zpbench {

// Runs the registered benchmarks, then report() while Qt is still up.
template <class Report>
int runWithQt(int argc, char** argv, Report report) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  report();
  return 0;
}

}  // namespace zpbench
