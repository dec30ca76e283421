// Refresh of every channel at once against the same refresh one channel at a
// time: 200 channels of 500 news served by 20 local servers on ports of
// their own, every answer held back 200 ms as a distant server would. The
// parallel run is the window's own (the refresh engine through WindowRefresh,
// on a Qt event loop), and a timer on that loop records the longest gap
// between its ticks: the window's responsiveness while the refresh runs.
//
//   build-bench/bench/refresh_all_bench [channels] [servers] [delay-ms] [items]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FeedGenerator.h"
#include "base/DataLocations.h"
#include "mainwindow/WindowRefresh.h"
#include "project/ChannelRefresh.h"
#include "retrieval/ParallelFetcher.h"
#include "support/FeedServer.h"

namespace {

using zp::ChannelParticulars;
using zp::test::FeedServer;

struct Figures {
  double seconds = 0;
  double longestGapMs = 0;
  int failed = 0;
};

// The window's refresh of all channels, its loop watched by a 1 ms timer.
Figures refreshInParallel(const std::vector<ChannelParticulars>& channels) {
  Figures figures;
  zp::WindowRefresh run;
  QObject::connect(&run, &zp::WindowRefresh::channelRefreshed,
                   [&](const zp::RefreshOutcome& o) { figures.failed += !o.status; });
  QElapsedTimer wall, sinceTick;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    figures.longestGapMs =
        std::max(figures.longestGapMs, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
    sinceTick.restart();
  });
  QObject::connect(&run, &zp::WindowRefresh::runningChanged, [&](bool running) {
    if (running) return;
    figures.seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    QCoreApplication::quit();
  });
  wall.start();
  sinceTick.start();
  ticks.start();
  run.refreshMany(channels, false);
  QCoreApplication::exec();
  return figures;
}

// The same channels fetched, read, merged and written one after another.
Figures refreshOneAtATime(const std::vector<ChannelParticulars>& channels) {
  Figures figures;
  const auto t0 = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < channels.size(); ++i) {
    zp::ParallelFetcher fetcher(1, 1);
    fetcher.add(zp::refreshJob(channels[i], i));
    std::vector<zp::FetchResult> done;
    while (done.empty()) {
      fetcher.wait(100);
      done = fetcher.step();
    }
    figures.failed += !zp::finishRefresh(channels[i], std::move(done.front().document)).status;
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return figures;
}

int argOr(int argc, char** argv, int i, int fallback) {
  return argc > i ? std::atoi(argv[i]) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int channelCount = argOr(argc, argv, 1, 200);
  const int serverCount = argOr(argc, argv, 2, 20);
  const int delayMs = argOr(argc, argv, 3, 200);
  const int items = argOr(argc, argv, 4, 500);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zp-refresh-all-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "RSS");
  zp::setProgramFolder(folder.string());

  const zpbench::FeedGenerator generator;
  std::vector<std::unique_ptr<FeedServer>> servers;
  for (int s = 0; s < serverCount; ++s) {
    servers.push_back(std::make_unique<FeedServer>());
    servers.back()->setDelay(std::chrono::milliseconds(delayMs));
  }
  std::vector<ChannelParticulars> channels;
  std::size_t bytes = 0;
  for (int c = 0; c < channelCount; ++c) {
    // Each channel its own run of news, so that no two cache files agree.
    const std::string body = generator.rss(generator.items(c * items, items));
    bytes += body.size();
    FeedServer& server = *servers[static_cast<std::size_t>(c % serverCount)];
    const std::string path = "/feed" + std::to_string(c) + ".xml";
    server.serve(path, body);
    channels.push_back({"RSS" + std::to_string(c + 1), "Channel " + std::to_string(c + 1),
                        server.url(path), "", ""});
  }
  std::printf("%d channels of %d news (%.1f MB in all) on %d servers, answers held %d ms\n",
              channelCount, items, static_cast<double>(bytes) / 1e6, serverCount, delayMs);

  // A first pass writes the cache files, so that both measured passes merge.
  const Figures first = refreshInParallel(channels);
  std::printf("first fetch (not compared): %.2f s, %d failed\n", first.seconds, first.failed);

  const Figures parallel = refreshInParallel(channels);
  const Figures sequential = refreshOneAtATime(channels);
  std::printf("refresh all at once:     %7.2f s, %d failed, longest event-loop gap %.1f ms\n",
              parallel.seconds, parallel.failed, parallel.longestGapMs);
  std::printf("one channel at a time:   %7.2f s, %d failed\n", sequential.seconds,
              sequential.failed);
  const double speedup = sequential.seconds / parallel.seconds;
  std::printf("speed-up %.1fx (goal >= 5x): %s; longest gap %.1f ms (goal < 100 ms): %s\n", speedup,
              speedup >= 5 ? "met" : "NOT met", parallel.longestGapMs,
              parallel.longestGapMs < 100 ? "met" : "NOT met");
  servers.clear();
  std::filesystem::remove_all(folder);
  return parallel.failed || sequential.failed ? 1 : 0;
}
