// What showing a channel costs the window and its web engine, whatever the
// channel's size, and the memory both keep afterwards. The real window
// (offscreen) on a program folder of its own, with channels of 1,000, 10,000
// and 100,000 generated news (1 to 3 KB of HTML each), their cache files
// written as the program writes them:
//
// - a click on each channel (from the web page shown before), against
//   libxml2 alone reading the same cache file (xmlReadFd, just before the
//   click): the time until the list shows every news (goal: at most 1.3
//   times the read); the web engine's processor time for the click, summed
//   over every process of the engine (from /proc, per thread), until it is
//   idle (goal: flat across the sizes, the largest at most 1.5 times the
//   smallest); and when the engine is idle (under 1% of a core over 0.5 s)
//   after the page has loaded (goal: within 1 s);
// - the proportional memory (/proc/PID/smaps_rollup, Pss) of the window's
//   process and of the engine's processes with the 1,000-news channel shown,
//   then again after showing the 100,000-news channel and going back to it
//   (goals: the window's within 1.3 times, the engine's within 1.5 times);
// - the idle window with a folder of 200 channels of 500 news shown (its
//   list of 95,000 rows), against the idle window on an empty project, each
//   in a process of its own (goal: window and engine together within 1.5
//   times).
//
//   build-bench/bench/window_pages_bench [repetitions [largest]]
// (3 repetitions by default; largest, 100000 by default, the size of the
// largest channel.)
#include <dirent.h>
#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchProgramFolder.h"
#include "FeedGenerator.h"
#include "base/DataLocations.h"
#include "base/ProcessMemory.h"
#include "controls/newslist/ListMultiple.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/RowThumbnails.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "mainwindow/WindowSearch.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Lets events run until done() holds, for at most five minutes.
template <class Condition>
void runUntil(Condition done, const char* what) {
  QDeadlineTimer deadline(300'000);
  while (!done()) {
    if (deadline.hasExpired()) {
      std::fprintf(stderr, "Gave up waiting for %s.\n", what);
      std::exit(2);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

// Lets events run for ms milliseconds.
void runFor(double ms) {
  const Clock::time_point start = Clock::now();
  runUntil([&] { return msSince(start) >= ms; }, "time");
}

// --- The web engine's processes, from /proc -------------------------------

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every process below this one whose name starts with "QtWebEngine".
std::vector<int> engineProcesses() {
  std::map<int, int> parentOf;
  std::map<int, std::string> nameOf;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    nameOf[pid] = stat.substr(open + 1, close - open - 1);
    int parent = 0;
    std::sscanf(stat.c_str() + close + 2, "%*c %d", &parent);
    parentOf[pid] = parent;
  }
  if (proc) closedir(proc);
  std::vector<int> engine;
  const int self = ::getpid();
  for (const auto& [pid, name] : nameOf) {
    if (name.rfind("QtWebEngine", 0) != 0) continue;
    for (int up = parentOf[pid]; up > 1; up = parentOf.count(up) ? parentOf[up] : 0)
      if (up == self) {
        engine.push_back(pid);
        break;
      }
  }
  return engine;
}

// Seconds of processor time of every thread of the process, to the nanosecond.
double processorSeconds(int pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double total = 0;
  DIR* dir = opendir(tasks.c_str());
  while (dirent* entry = dir ? readdir(dir) : nullptr) {
    if (entry->d_name[0] == '.') continue;
    total += std::atof(readText(tasks + "/" + entry->d_name + "/schedstat").c_str()) * 1e-9;
  }
  if (dir) closedir(dir);
  return total;
}

// The engine's processor time so far. Processes that ended since the last
// look keep what they had used.
class EngineClock {
 public:
  double seconds() {
    for (int pid : engineProcesses()) used_[pid] = processorSeconds(pid);
    double total = 0;
    for (const auto& [pid, used] : used_) total += used;
    return total;
  }

 private:
  std::map<int, double> used_;
};

long pssKb(int pid) {
  std::istringstream rollup(readText("/proc/" + std::to_string(pid) + "/smaps_rollup"));
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  return 0;
}

struct Memory {
  double windowMb = 0, engineMb = 0;
  int engineProcesses = 0;
};
Memory memoryNow() {
  Memory m;
  m.windowMb = static_cast<double>(pssKb(::getpid())) / 1024;
  for (int pid : engineProcesses()) {
    m.engineMb += static_cast<double>(pssKb(pid)) / 1024;
    ++m.engineProcesses;
  }
  return m;
}

// --- The window --------------------------------------------------------------

// News n's description of 1 to 3 KB: the generator's paragraphs, repeated
// from other news until long enough. Pictures point at a closed port of
// 127.0.0.1: the engine asks no other host.
std::string longDescription(const zpbench::FeedGenerator& gen, int n) {
  const std::size_t wanted = 1000 + static_cast<std::size_t>(n) * 7919 % 2000;
  std::string text;
  for (int more = 0; text.size() < wanted; ++more) text += gen.item(n + more * 250'000).description;
  for (std::size_t at = text.find("https://img.example.org/"); at != std::string::npos;
       at = text.find("https://img.example.org/", at))
    text.replace(at, 24, "http://127.0.0.1:9/");
  return text;
}

// The project's channel index (from 0), of news news, without its news.
zp::ChannelParticulars channelOf(int index, int news) {
  zp::clsItem item;
  item.intType = zp::kChannel;
  item.strKey = "RSS" + std::to_string(index + 2);
  item.strTitle = std::to_string(news) + " news";
  item.strURL = "http://127.0.0.1:9/channel" + std::to_string(index);
  return zp::particularsOf(item);
}

// That channel's news, every fifth unread, its cache file written.
void writeChannel(int index, int news) {
  zp::clsItem item;
  zp::channelItemOf(channelOf(index, news), item);
  zpbench::FeedGenerator gen;
  const int first = index * 200'000;
  zpbench::FeedGenerator::fill(item.objRSS, gen.items(first, news), false);
  zp::clsRSSChannel& ch = *item.objRSS.objColChannels.Item(1);
  ch.objImage.strURL = "http://127.0.0.1:9/logo.png";
  int i = 0;
  for (zp::clsRSSItem& it : ch.objColItems) {
    it.strDescription = longDescription(gen, first + news - 1 - i);
    it.intStatus = i % 5 == 0 ? zp::New : zp::Read;
    ++i;
  }
  if (!item.writeXML()) std::abort();
}

std::vector<int> channelSizes(int largest) { return {1000, largest / 10, largest}; }

using zpbench::makeProgramFolder;
using zpbench::writeProject;

class Window {
 public:
  // On the program folder dir, with those items after the web page.
  Window(const zp::test::TempDir& dir, const std::string& items) {
    writeProject(dir, items);
    window = std::make_unique<zp::frmMain>();
    window->setMenusPopUp(false);
    window->setMessageBox([](const QString&, bool) { return true; });
    window->siteIcons()->setEnabled(false);
    window->rowThumbnails()->setEnabled(false);
    QObject::connect(window->readingPane(), &QWebEngineView::loadStarted,
                     [this] { paneLoading = true; });
    QObject::connect(window->readingPane(), &QWebEngineView::loadFinished, [this] {
      paneLoading = false;
      ++pagesLoaded;
      lastLoaded = Clock::now();
    });
    window->show();
    window->initApplication();
    window->refreshTimer()->stop();
    runUntil([this] { return idle(); }, "the window to start");
  }
  ~Window() {
    window->closeApplication();
    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    zp::workerPool()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool idle() const {
    return window->schedule()->loaded() && !window->refresh()->busy() &&
           !window->reading()->readingShownChannel() && !window->reading()->writingFolderPage() &&
           !window->filterBar()->pending() && !window->search()->preparing();
  }
  // Selects the node under key in the tree, as a click does.
  void select(const std::string& key) {
    window->tree()->setCurrentItem(window->tree()->nodeByKey(key));
  }
  std::string keyOf(int position) const {
    return window->project()->objColItems.Item(position)->strKey;
  }
  // Once the list shows rows rows of key, the window's work is done and the
  // pane has loaded the item's page.
  void waitShown(const std::string& key, int rows, int loadsBefore) {
    runUntil(
        [&] {
          return window->reading()->shownKey() == key && window->newsList()->Count() == rows - 1 &&
                 idle() && pagesLoaded > loadsBefore && !paneLoading;
        },
        "the item to show");
  }
  // Until the engine has used under 1% of a core over half a second (at
  // most a minute); when that half second began.
  Clock::time_point engineIdle() {
    struct Look {
      Clock::time_point at;
      double used;
    };
    std::vector<Look> looks{{Clock::now(), engine.seconds()}};
    const Clock::time_point start = looks.front().at;
    for (;;) {
      runFor(50);
      looks.push_back({Clock::now(), engine.seconds()});
      for (std::size_t i = 0; i < looks.size(); ++i) {
        const double span = std::chrono::duration<double>(looks.back().at - looks[i].at).count();
        if (span < 0.5) break;
        const auto later = std::find_if(
            looks.begin() + static_cast<std::ptrdiff_t>(i), looks.end(), [&](const Look& l) {
              return std::chrono::duration<double>(l.at - looks[i].at).count() >= 0.5;
            });
        if (later->used - looks[i].used < 0.005) return looks[i].at;
      }
      if (msSince(start) > 60'000) return Clock::now();
    }
  }

  std::unique_ptr<zp::frmMain> window;
  EngineClock engine;
  int pagesLoaded = 0;
  bool paneLoading = false;
  Clock::time_point lastLoaded;
};

// --- A click on a channel ----------------------------------------------------

struct Click {
  double listMs = 0, readMs = 0, engineCpuMs = 0, idleAfterMs = 0;
};

double readCacheFileMs(const std::string& path) {
  const Clock::time_point start = Clock::now();
  zpbench::readWithLibxml2(path);
  return msSince(start);
}

Click clickOn(Window& w, int position, int rows, const std::string& cacheFile) {
  const std::string page = w.keyOf(1), channel = w.keyOf(position);
  int loads = w.pagesLoaded;
  w.select(page);
  runUntil([&] { return w.window->reading()->shownKey() == page && w.idle(); }, "the web page");
  w.engineIdle();
  Click click;
  click.readMs = readCacheFileMs(cacheFile);
  zp::returnFreedMemory();  // the yardstick's tree is not the window's memory
  const double cpuBefore = w.engine.seconds();
  loads = w.pagesLoaded;
  const Clock::time_point start = Clock::now();
  w.select(channel);
  runUntil(
      [&] {
        return w.window->reading()->shownKey() == channel &&
               w.window->newsList()->Count() == rows - 1 && !w.window->filterBar()->pending();
      },
      "the list to fill");
  click.listMs = msSince(start);
  w.waitShown(channel, rows, loads);
  const Clock::time_point loaded = w.lastLoaded;
  const Clock::time_point idle = w.engineIdle();
  click.idleAfterMs =
      std::max(0.0, std::chrono::duration<double, std::milli>(idle - loaded).count());
  click.engineCpuMs = (w.engine.seconds() - cpuBefore) * 1e3;
  return click;
}

// --- The idle window, in a process of its own ---------------------------------

// Prints the idle window's memory: with the folder of 200 channels shown, or
// on an empty project.
int idleMemory(bool folder) {
  zp::test::TempDir dir;
  makeProgramFolder(dir);
  std::string items;
  if (folder) {
    std::string channels;
    for (const zp::ChannelParticulars& c : zpbench::writeBenchFolder(
             [](int c) { return "http://127.0.0.1:9/folder" + std::to_string(c); }))
      channels += "<rss><title>" + c.title + "</title><url>" + c.url + "</url></rss>";
    items = "<folder><title>Folder</title><items>" + channels + "</items></folder>";
  }
  {
    Window w(dir, items);
    if (folder) {
      const int loads = w.pagesLoaded;
      w.select(w.keyOf(2));
      constexpr int kRows = zpbench::kFolderChannels * zpbench::kNewsPerFolderChannel / 20 * 19;
      w.waitShown(w.keyOf(2), kRows, loads);
    }
    w.engineIdle();
    runFor(2000);  // what frees late (the workers' trims) has freed
    w.engineIdle();
    const Memory m = memoryNow();
    std::printf("%.1f %.1f %d\n", m.windowMb, m.engineMb, m.engineProcesses);
  }
  return 0;
}

Memory idleMemoryOf(const char* self, const char* which) {
  Memory m;
  const std::string command = std::string(self) + " idle " + which;
  FILE* out = ::popen(command.c_str(), "r");
  if (!out || std::fscanf(out, "%lf %lf %d", &m.windowMb, &m.engineMb, &m.engineProcesses) != 3) {
    std::fprintf(stderr, "The idle window (%s) said nothing.\n", which);
    std::exit(2);
  }
  ::pclose(out);
  return m;
}

const char* met(bool yes) { return yes ? "met" : "NOT met"; }

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();  // as the program does, before the application
  QApplication app(argc, argv);
  // The engine's flags as the program sets them.
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
          zp::webEngineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
                             qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"),
                             QApplication::palette(), geteuid() == 0,
                             zp::platformHasGpu(QGuiApplication::platformName())));
  if (argc > 2 && std::string(argv[1]) == "idle")
    return idleMemory(std::string(argv[2]) == "folder");
  // The channels are written by a process of their own: the window's then
  // holds nothing of the hundreds of megabytes that making them takes.
  if (argc > 3 && std::string(argv[1]) == "write") {
    zp::setProgramFolder(argv[2]);
    const std::vector<int> sizes = channelSizes(std::atoi(argv[3]));
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      const Clock::time_point start = Clock::now();
      writeChannel(static_cast<int>(s), sizes[s]);
      std::fprintf(stderr, "Channel of %d news written in %.1f s\n", sizes[s],
                   msSince(start) / 1e3);
    }
    return 0;
  }

  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int largest = argc > 2 ? std::max(1000, std::atoi(argv[2])) : 100'000;
  const std::vector<int> sizes = channelSizes(largest);
  std::printf("Engine flags: %s\n", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").constData());

  const Memory empty = idleMemoryOf(argv[0], "empty");
  const Memory folder = idleMemoryOf(argv[0], "folder");
  std::printf("Idle, empty project: window %.1f MB + engine %.1f MB (%d processes)\n",
              empty.windowMb, empty.engineMb, empty.engineProcesses);
  std::printf("Idle, folder of 200 x 500 news shown: window %.1f MB + engine %.1f MB (%d)\n",
              folder.windowMb, folder.engineMb, folder.engineProcesses);

  zp::test::TempDir dir;
  makeProgramFolder(dir);
  std::string items;
  std::vector<std::string> cacheFiles;
  const std::string write =
      std::string(argv[0]) + " write '" + dir.str() + "' " + std::to_string(largest);
  if (std::system(write.c_str()) != 0) return 2;
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    const zp::ChannelParticulars c = channelOf(static_cast<int>(s), sizes[s]);
    zp::clsItem item;
    zp::channelItemOf(c, item);
    cacheFiles.push_back(item.localPath());
    std::printf("Channel of %d news: cache file of %.0f MB\n", sizes[s],
                static_cast<double>(std::filesystem::file_size(item.localPath())) / 1e6);
    items += "<rss><title>" + c.title + "</title><url>" + c.url + "</url></rss>";
  }
  Window w(dir, items);

  // Memory, before anything else: the small channel, then the largest, then
  // the small one again.
  auto showAndSettle = [&](int position, int rows) {
    const int loads = w.pagesLoaded;
    w.select(w.keyOf(position));
    w.waitShown(w.keyOf(position), rows, loads);
    w.engineIdle();
    runFor(2000);  // what frees late (the workers' trims) has freed
    w.engineIdle();
    return memoryNow();
  };
  w.select(w.keyOf(1));
  runUntil([&] { return w.window->reading()->shownKey() == w.keyOf(1) && w.idle(); }, "the page");
  const Memory before = showAndSettle(2, sizes[0]);
  const Memory large = showAndSettle(4, sizes[2]);
  const Memory after = showAndSettle(2, sizes[0]);
  // The clicks, smallest channel first in one repetition, largest first in
  // the next.
  std::vector<std::vector<Click>> clicks(sizes.size());
  for (int r = 0; r < repetitions; ++r)
    for (std::size_t step = 0; step < sizes.size(); ++step) {
      const std::size_t s = r % 2 ? sizes.size() - 1 - step : step;
      // Every fifth news is listed; none is deleted.
      const Click c = clickOn(w, static_cast<int>(s) + 2, sizes[s], cacheFiles[s]);
      clicks[s].push_back(c);
      std::printf(
          "%6d news, repetition %d: list %.0f ms (xmlReadFd %.0f ms, ratio %.2f), engine %.0f ms "
          "of processor, idle %.0f ms after the page loaded\n",
          sizes[s], r + 1, c.listMs, c.readMs, c.listMs / c.readMs, c.engineCpuMs, c.idleAfterMs);
    }

  std::printf("Memory (Pss): %d news shown: window %.1f MB, engine %.1f MB (%d processes)\n",
              sizes[0], before.windowMb, before.engineMb, before.engineProcesses);
  std::printf("              %d news shown: window %.1f MB, engine %.1f MB (%d processes)\n",
              sizes[2], large.windowMb, large.engineMb, large.engineProcesses);
  std::printf("              %d news again: window %.1f MB, engine %.1f MB (%d processes)\n",
              sizes[0], after.windowMb, after.engineMb, after.engineProcesses);

  std::printf("\nGoals (medians of %d repetitions)\n", repetitions);
  std::vector<double> engineCpu;
  bool allMet = true;
  for (std::size_t s = 0; s < sizes.size(); ++s) {
    std::vector<double> ratios, cpu, idle;
    for (const Click& c : clicks[s]) {
      ratios.push_back(c.listMs / c.readMs);
      cpu.push_back(c.engineCpuMs);
      idle.push_back(c.idleAfterMs);
    }
    engineCpu.push_back(median(cpu));
    const bool listMet = median(ratios) <= 1.3, idleMet = median(idle) <= 1000;
    allMet = allMet && listMet && idleMet;
    std::printf(
        "  %6d news: list / xmlReadFd %.2f (<= 1.3: %s); engine idle %.0f ms after the "
        "page loaded (<= 1000 ms: %s); engine processor %.0f ms\n",
        sizes[s], median(ratios), met(listMet), median(idle), met(idleMet), median(cpu));
  }
  const double spread = *std::max_element(engineCpu.begin(), engineCpu.end()) /
                        *std::min_element(engineCpu.begin(), engineCpu.end());
  const double windowKept = after.windowMb / before.windowMb;
  const double engineKept = after.engineMb / before.engineMb;
  const double idleRatio = (folder.windowMb + folder.engineMb) / (empty.windowMb + empty.engineMb);
  allMet = allMet && spread <= 1.5 && windowKept <= 1.3 && engineKept <= 1.5 && idleRatio <= 1.5;
  std::printf("  engine processor per click, largest / smallest: %.2f (<= 1.5: %s)\n", spread,
              met(spread <= 1.5));
  std::printf("  back from %d to %d news: window %.2f (<= 1.3: %s), engine %.2f (<= 1.5: %s)\n",
              sizes[2], sizes[0], windowKept, met(windowKept <= 1.3), engineKept,
              met(engineKept <= 1.5));
  std::printf("  idle with the folder shown / empty project, window + engine: %.2f (<= 1.5: %s)\n",
              idleRatio, met(idleRatio <= 1.5));
  return allMet ? 0 : 1;
}
