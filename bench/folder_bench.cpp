// A folder's news list: 200 channels of 500 news each (100,000 news), their
// cache files and side files written as the program writes them into a
// program folder of its own. readFolderNews for the whole folder and for the
// "All unread" smart folder (about half the news unread), against libxml2
// alone building its tree from the same 200 cache files (xmlReadFd, then
// xmlFreeDoc). Goal: at most 1.3 times libxml2.
//
// For information: the same folder with no row cache beside its cache files
// (the first list, which writes them), the smart folders' counts over the
// 200 side files (countSmartFolders), and marking every news of the folder
// read (markChannelsRead).
#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "FeedGenerator.h"
#include "PairedRuns.h"
#include "project/FolderNews.h"
#include "project/ReadState.h"
#include "project/SmartFolders.h"
#include "project/clsItem.h"

namespace {

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr double kGoalRatio = 1.3;
constexpr int kChannels = zpbench::kFolderChannels;
constexpr int kNewsPerChannel = zpbench::kNewsPerFolderChannel;

struct Folder {
  zpbench::BenchFolder folder{"folder-bench"};
  std::vector<zp::ChannelParticulars> channels = zpbench::writeBenchFolder();
  std::vector<std::string> cacheFiles = zpbench::cacheFilesOf(channels);
};

Folder& folder() {
  static Folder f;
  return f;
}

// xmlReadFile, by its descriptor: the program's external entity loader,
// which refuses every file, would refuse the path.
double libxml2ReadFiles(const std::vector<std::string>& paths) {
  return zpbench::timed([&] {
    for (const std::string& path : paths) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      xmlDocPtr doc = fd < 0 ? nullptr : xmlReadFd(fd, nullptr, nullptr, kParseOptions);
      if (fd >= 0) ::close(fd);
      if (!doc) std::abort();
      xmlFreeDoc(doc);
    }
  });
}

zp::FolderNewsJob jobOf(const std::vector<zp::ChannelParticulars>& channels,
                        std::optional<zp::SmartFolder> only) {
  zp::FolderNewsJob job;
  job.channels = channels;
  job.only = only;
  job.todayStart = zp::startOfLocalDay(std::time(nullptr));
  job.newPicture = 1;
  job.readPicture = 2;
  job.untitled = "(untitled)";
  return job;
}

void summarise(const std::string& label, const zpbench::PairedTimes& times) {
  const double ratio = zpbench::median(times.ratios);
  std::string line = zpbench::format("%.0f ms vs xmlReadFd %.0f ms, ratio %.2f",
                                     zpbench::median(times.measured) * 1e3,
                                     zpbench::median(times.baseline) * 1e3, ratio);
  line += zpbench::format(" (goal <= %.1f: ", kGoalRatio);
  line += ratio <= kGoalRatio ? "met)" : "NOT met)";
  zpbench::reportGoal(label, line);
}

// range(0): 0 the whole folder, 1 the "All unread" smart folder.
void BM_FolderNews(benchmark::State& state) {
  const bool unread = state.range(0) == 1;
  Folder& f = folder();
  const zp::FolderNewsJob job =
      jobOf(f.channels, unread ? std::optional(zp::SmartFolder::unread) : std::nullopt);
  // Of every 20 news one (a read one) is deleted and 10 are unread.
  const std::size_t expected =
      static_cast<std::size_t>(kChannels) * kNewsPerChannel / 20 * (unread ? 10 : 19);
  zpbench::PairedTimes times;
  std::size_t listed = 0;
  for (auto _ : state) {
    times.run(
        state,
        [&] {
          std::vector<zp::NewsListRow> rows;
          const double seconds = zpbench::timed([&] { rows = zp::readFolderNews(job); });
          listed = rows.size();
          return seconds;  // the rows are released before the baseline runs
        },
        [&] { return libxml2ReadFiles(f.cacheFiles); });
    if (listed != expected) state.SkipWithError("news were lost");
  }
  times.setCounters(state);
  state.counters["rows"] = static_cast<double>(listed);
  summarise(unread ? "All unread, 200 x 500 news (readFolderNews)"
                   : "folder of 200 x 500 news (readFolderNews)",
            times);
}
BENCHMARK(BM_FolderNews)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For information: the first list after the row caches were lost (or
// before they were ever written): every cache file read, and the row caches
// written again, on the list's worker.
void BM_FolderNewsWithoutRowCaches(benchmark::State& state) {
  Folder& f = folder();
  const zp::FolderNewsJob job = jobOf(f.channels, std::nullopt);
  zpbench::PairedTimes times;
  for (auto _ : state) {
    for (const std::string& path : f.cacheFiles) std::filesystem::remove(path + ".rows");
    times.run(
        state,
        [&] {
          std::vector<zp::NewsListRow> rows;
          return zpbench::timed([&] { rows = zp::readFolderNews(job); });
        },
        [&] { return libxml2ReadFiles(f.cacheFiles); });
  }
  times.setCounters(state);
  zpbench::reportGoal(
      "folder of 200 x 500 news without row caches",
      zpbench::format("%.0f ms vs xmlReadFd %.0f ms, ratio %.2f (for information)",
                      zpbench::median(times.measured) * 1e3, zpbench::median(times.baseline) * 1e3,
                      zpbench::median(times.ratios)));
}
BENCHMARK(BM_FolderNewsWithoutRowCaches)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SmartCounts(benchmark::State& state) {
  Folder& f = folder();
  const std::int64_t todayStart = zp::startOfLocalDay(std::time(nullptr));
  std::vector<double> seconds;
  int starred = 0;
  for (auto _ : state) {
    zp::SmartCounts counts;
    seconds.push_back(
        zpbench::timed([&] { counts = zp::countSmartFolders(f.channels, todayStart); }));
    state.SetIterationTime(seconds.back());
    starred = counts.starred;
  }
  if (starred != kChannels * kNewsPerChannel / 25) state.SkipWithError("stars were lost");
  state.counters["median_ms"] = zpbench::median(seconds) * 1e3;
  zpbench::reportGoal("smart folders' counts, 200 side files",
                      zpbench::format("%.1f ms (for information)", zpbench::median(seconds) * 1e3));
}
BENCHMARK(BM_SmartCounts)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// Last, as it changes the files: each round marks the folder read, and the
// folder is written afresh between rounds.
void BM_MarkFolderRead(benchmark::State& state) {
  Folder& f = folder();
  std::vector<double> seconds;
  int rewritten = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.channels = zpbench::writeBenchFolder();
    ::sync();  // the disk as quiet as for files written long ago
    state.ResumeTiming();
    zp::ChannelsMarkedRead outcome;
    seconds.push_back(zpbench::timed([&] { outcome = zp::markChannelsRead(f.channels); }));
    state.SetIterationTime(seconds.back());
    rewritten = outcome.rewritten;
  }
  if (rewritten != kChannels) state.SkipWithError("channels were not marked");
  state.counters["median_ms"] = zpbench::median(seconds) * 1e3;
  zpbench::reportGoal("mark the folder read (markChannelsRead)",
                      zpbench::format("%.0f ms (for information)", zpbench::median(seconds) * 1e3));
}
BENCHMARK(BM_MarkFolderRead)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
