// An OPML list of 100,000 outlines (100 folders of 999 feeds and 100 feeds at
// the top) brought into a project the way the window does it: the file read
// (readOpml, on the worker thread there), the outlines added (importOpml) and
// the project file written once (clsProject::Save). Goal: the three together
// in under 2 s, so that the whole import, with the tree's one insertion of
// the new nodes, takes a few seconds.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PairedRuns.h"
#include "base/DataLocations.h"
#include "project/Opml.h"
#include "project/clsProject.h"

namespace {

constexpr double kGoalSeconds = 2.0;

std::string manyOutlines() {
  std::string body;
  auto feed = [&](const std::string& id) {
    body += "<outline type=\"rss\" text=\"Feed " + id + "\" title=\"Feed " + id +
            "\" xmlUrl=\"https://feeds.example.org/" + id + "/rss.xml\" htmlUrl=\"https://" + id +
            ".example.org/\"/>\n";
  };
  for (int folder = 0; folder < 100; ++folder) {
    body += "<outline text=\"Folder " + std::to_string(folder) + "\">\n";
    for (int i = 0; i < 999; ++i) feed(std::to_string(folder) + "-" + std::to_string(i));
    body += "</outline>\n";
  }
  for (int i = 0; i < 100; ++i) feed("top-" + std::to_string(i));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\"><head><title>Many"
         "</title></head><body>\n" +
         body + "</body></opml>\n";
}

void BM_ImportHundredThousand(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("zp-opml-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "RSS");
  zp::setProgramFolder(folder.string());
  const std::string bytes = manyOutlines();
  const std::string projectFile = (folder / "Velmora.xml").string();
  std::vector<double> read, added, saved, total;
  for (auto _ : state) {
    zp::OpmlDocument opml;
    zp::clsProject project;
    size_t count = 0;
    read.push_back(zpbench::timed([&] { opml = zp::readOpml(bytes); }));
    added.push_back(
        zpbench::timed([&] { count = zp::importOpml(project, "", opml.outlines).added.size(); }));
    saved.push_back(zpbench::timed([&] {
      if (!project.Save(projectFile)) std::abort();
    }));
    total.push_back(read.back() + added.back() + saved.back());
    state.SetIterationTime(total.back());
    if (count != 100100) state.SkipWithError("outlines were lost");
  }
  fs::remove_all(folder);
  state.counters["read_ms"] = zpbench::median(read) * 1e3;
  state.counters["import_ms"] = zpbench::median(added) * 1e3;
  state.counters["save_ms"] = zpbench::median(saved) * 1e3;
  state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
  const double median = zpbench::median(total);
  zpbench::reportGoal("read, import and save 100,000 outlines",
                      zpbench::format("%.0f ms (read %.0f, import %.0f, ", median * 1e3,
                                      zpbench::median(read) * 1e3, zpbench::median(added) * 1e3) +
                          zpbench::format("save %.0f) (goal < %.0f s: ",
                                          zpbench::median(saved) * 1e3, kGoalSeconds) +
                          (median < kGoalSeconds ? "met)" : "NOT met)"));
}
BENCHMARK(BM_ImportHundredThousand)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return zpbench::runBenchmarks(argc, argv); }
