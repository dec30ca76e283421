// The longest stretch the window's thread goes without handling events while
// a channel refreshes, against the budget of 100 ms: a timer of 1 ms on the
// window's thread notes every gap between its turns. Measured in the real
// window (offscreen) on every way into the refresh engine: the 45-second
// walk's tick (frmMain::refreshNextChannel), F5 on the channel, Ctrl+F5
// (every channel), and a click on the channel before it was ever fetched,
// each
//   - while the feed drips from a local server at one byte a second, and
//   - while a 10 MB feed (10,000 news, half of them new) is merged into a
//     cache file of 10,000 news (for the click: stored as the first fetch);
// a click on the channel (then of 15,000 news or more) while a web page is
// shown, which reads its cache file and writes its page; and the processor
// time of the window's thread while one transfer waits 10 s for its answer
// (goal: under 2% of that time).
//
// Then, on another window, a folder of 200 channels of 500 news each (cache
// files, side files and row caches as the program writes them): a click on
// the folder until its list is filled, a click on "All unread" until its
// list is, and "mark all read" on the folder until its files are written;
// for the mark also the time until the window's total count reads 0 (goal:
// 100 ms), and for the folder's click the time until its rows are listed
// against libxml2 reading the same 200 cache files (for information).
//
//   build-bench/bench/event_gap_bench [repetitions [page | folder]]
// (3 repetitions by default; with "page" the window shows a web page rather
// than the channel while the channel refreshes; "folder" runs only the
// folder's cases.)
#include <fcntl.h>
#include <libxml/parser.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "BenchFolder.h"
#include "BenchProgramFolder.h"
#include "FeedGenerator.h"
#include "base/DataLocations.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/NewsFilterBar.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ProjectTree.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/RowThumbnails.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/WindowRefresh.h"
#include "mainwindow/WindowSchedule.h"
#include "mainwindow/WorkerPool.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 100;
constexpr int kNews = 10'000;
constexpr int kDripSeconds = 5;

// Notes the longest interval between two turns of a 1 ms timer.
class GapMeter {
 public:
  GapMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const Clock::time_point now = Clock::now();
      const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
      if (gap > worst_) {
        worst_ = gap;
        worstEnd_ = now;
      }
      last_ = now;
    });
  }
  void start() {
    worst_ = 0;
    last_ = Clock::now();
    timer_.start();
  }
  double stop() {
    timer_.stop();
    return worst_;
  }
  // When the longest gap ended.
  Clock::time_point worstEnd() const { return worstEnd_; }

 private:
  QTimer timer_;
  Clock::time_point last_;
  Clock::time_point worstEnd_;
  double worst_ = 0;
};

// Lets events run until done() holds.
template <class Condition>
void runUntil(Condition done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Figures {
  std::vector<double> worst;  // per repetition, ms
  double max() const { return *std::max_element(worst.begin(), worst.end()); }
  double median() const {
    std::vector<double> v = worst;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

using zpbench::makeProgramFolder;
using zpbench::writeProject;

class Bench {
 public:
  Bench() {
    makeProgramFolder(dir);
    serveNews(0);
    writeProject(dir, "<rss><title>Big</title><url>" + server.url("/feed") + "</url></rss>");
    window = std::make_unique<zp::frmMain>();
    // The schedule's time moves a day at each tick: the channel is due.
    window->schedule()->setClock([this] { return scheduleNow; });
    window->setMenusPopUp(false);
    window->setMessageBox([](const QString&, bool) { return true; });
    QObject::connect(window->readingPane(), &QWebEngineView::loadStarted,
                     [this] { paneLoading = true; });
    QObject::connect(window->readingPane(), &QWebEngineView::loadFinished,
                     [this] { paneLoading = false; });
    window->show();
    window->initApplication();  // fetches the channel once: 10,000 news stored
    runUntil([this] { return idle(); });
  }
  // Shows the channel, whose list and news page the window reads again after
  // each of its refreshes, or the web page (the item shown at start-up).
  void show(bool channel) {
    const zp::clsItem& item = *window->project()->objColItems.Item(channel ? 2 : 1);
    window->showItem(item.strKey, QString::fromStdString(item.strTitle));
  }

  // The next feed: 10,000 news, the later half of them new.
  void serveNews(int round) {
    const int first = 1 + round * kNews / 2;
    server.serve("/feed", generator.rss(generator.items(first, kNews)));
  }
  // The same, after the head of the document and then one byte a second.
  void serveDripping(int round) {
    const int first = 1 + round * kNews / 2;
    auto body = std::make_shared<std::string>(generator.rss(generator.items(first, kNews)));
    server.handle("/feed", [body](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/rss+xml", [body](size_t offset, httplib::DataSink& sink) {
            const size_t head = body->find("<item>");
            if (offset < head) return sink.write(body->data(), head);
            if (offset < head + kDripSeconds) {
              std::this_thread::sleep_for(std::chrono::seconds(1));
              return sink.write(body->data() + offset, 1);
            }
            sink.write(body->data() + offset, body->size() - offset);
            sink.done();
            return true;
          });
    });
  }

  // A cache file of 10,000 news again (from the feed of round), so that
  // every run merges into the same amount: the channel's files are removed
  // and the next tick fetches it afresh, which is stored as it comes.
  void resetCache(int round) {
    for (const auto& entry : std::filesystem::directory_iterator(dir / "RSS"))
      std::filesystem::remove(entry.path());
    serveNews(round);
    tick();
  }

  // The window's work after a refresh (the shown channel read again, counts)
  // finishes off its thread and comes back through the event loop.
  bool idle() const {
    return !window->refresh()->busy() && !window->channelNodes()->counting() &&
           !window->reading()->readingShownChannel() && !window->reading()->writingFolderPage();
  }
  zp::WallClock::time_point scheduleNow = zp::WallClock::now();
  const zp::clsItem& channel() const { return *window->project()->objColItems.Item(2); }
  // Ticks, each a refresh interval after the last, until one fetches the
  // channel; the gaps of that tick and of what the window does after it.
  double tick() {
    for (;;) {
      scheduleNow += std::chrono::hours(24);
      server.takeRequests();
      bool done = false;
      meter.start();
      QTimer::singleShot(0, window.get(), [&] {
        window->refreshNextChannel();
        done = true;
      });
      runUntil([&] { return done; });
      runUntil([&] { return idle(); });
      const double worst = meter.stop();
      const std::vector<std::string> asked = server.takeRequests();
      if (std::find(asked.begin(), asked.end(), "/feed") != asked.end()) return worst;
    }
  }
  // A click on the channel while another item is shown: its cache file read
  // and its page written.
  double click() {
    show(false);
    runUntil([&] { return idle(); });
    bool done = false;
    meter.start();
    QTimer::singleShot(0, window.get(), [&] {
      show(true);
      done = true;
    });
    runUntil([&] { return done; });
    return meter.stop();
  }
  // The gaps of one command and of what the window does after it, until
  // the refresh it started is back and shown.
  template <class Command>
  double measure(Command command) {
    server.takeRequests();
    meter.start();
    bool done = false;
    QTimer::singleShot(0, window.get(), [&] {
      command();
      done = true;
    });
    runUntil([&] { return done; });
    runUntil([&] { return idle(); });
    return meter.stop();
  }
  double refreshAll() {
    return measure([&] { window->refreshAll(); });
  }
  // F5 with the channel's node selected in the tree.
  double refreshNow() {
    window->tree()->setCurrentItem(window->tree()->nodeByKey(channel().strKey));
    runUntil([&] { return idle(); });
    return measure([&] { window->refreshNowAction()->trigger(); });
  }
  // A click on the channel with no cache file: the window shows it as the
  // engine brings it.
  double clickNeverFetched() {
    show(false);
    runUntil([&] { return idle(); });
    for (const auto& entry : std::filesystem::directory_iterator(dir / "RSS"))
      std::filesystem::remove(entry.path());
    return measure([&] { show(true); });
  }
  // The window thread's processor time over seconds of its own event loop,
  // as a share of that time.
  static double processorShareOfIdling(int seconds) {
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    QEventLoop idleLoop;  // the bench's own wait, as QApplication::exec would
    QTimer::singleShot(seconds * 1000, &idleLoop, &QEventLoop::quit);
    idleLoop.exec();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    const double used = (after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
    return used / seconds;
  }
  // The share while nothing is asked for, once the window has settled (the
  // web engine goes on laying out and painting a page of 10,000 news for
  // tens of seconds after it has loaded: up to a minute of two-second looks
  // until one costs under 1%), then while one transfer waits seconds for its
  // answer.
  struct Shares {
    double settling = 0;  // seconds the window took to settle
    double baseline = 0;  // the last look's share
    double waiting = 0;
  };
  Shares processorShareWhileWaiting(int seconds) {
    server.serve("/feed", generator.rss(generator.items(1, 10)));
    server.hold("/feed");
    zp::frmAlert::closeInstance();  // a pop-up's fade is not the transfer's cost
    runUntil([&] { return idle() && !paneLoading; });
    Shares shares;
    constexpr int kLookSeconds = 2, kMostLooks = 30;
    for (int look = 0; look < kMostLooks; ++look) {
      shares.baseline = processorShareOfIdling(kLookSeconds);
      shares.settling += kLookSeconds;
      if (shares.baseline < 0.01) break;
    }
    window->refreshAll();
    runUntil([&] { return server.requestCount("/feed") > 0; });
    shares.waiting = processorShareOfIdling(seconds);
    server.release();
    runUntil([&] { return idle(); });
    return shares;
  }

  zp::test::TempDir dir;
  zp::test::FeedServer server;
  zpbench::FeedGenerator generator;
  std::unique_ptr<zp::frmMain> window;
  GapMeter meter;
  int round = 0;
  bool paneLoading = false;
};

// The window on a project of one folder of 200 channels of 500 news each,
// on a program folder of its own. The channels' addresses are on the local
// server, which serves none of them: their cache files are there, so the
// window never fetches them, and the 45-second walk is stopped.
class FolderBench {
 public:
  // Lets events run until done() holds, for at most two minutes.
  template <class Condition>
  static void runUntil(Condition done, const char* what = "the window's work") {
    QDeadlineTimer deadline(120'000);
    while (!done()) {
      if (deadline.hasExpired()) {
        std::fprintf(stderr, "Gave up waiting for %s.\n", what);
        std::exit(2);
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
  }
  // Of every 20 news one (a read one) is deleted and 10 are unread.
  static constexpr int kRows = zpbench::kFolderChannels * zpbench::kNewsPerFolderChannel / 20 * 19;
  static constexpr int kUnreadRows =
      zpbench::kFolderChannels * zpbench::kNewsPerFolderChannel / 20 * 10;

  FolderBench() {
    makeProgramFolder(dir);
    writeChannels();
    cacheFiles = zpbench::cacheFilesOf(channels);
    std::string items;
    for (const zp::ChannelParticulars& c : channels)
      items += "<rss><title>" + c.title + "</title><url>" + c.url + "</url></rss>";
    writeProject(dir, "<folder><title>Folder</title><items>" + items + "</items></folder>");
    window = std::make_unique<zp::frmMain>();
    window->setMenusPopUp(false);
    window->setMessageBox([](const QString&, bool) { return true; });
    // The news name hosts of no network: neither icons nor pictures are
    // looked for.
    window->siteIcons()->setEnabled(false);
    window->rowThumbnails()->setEnabled(false);
    window->show();
    window->initApplication();
    window->refreshTimer()->stop();
    runUntil([this] { return idle(); });
    folderKey = window->project()->objColItems.Item(2)->strKey;
  }
  ~FolderBench() {
    window->closeApplication();
    window.reset();
    QThreadPool::globalInstance()->waitForDone();
    zp::workerPool()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void writeChannels() {
    channels = zpbench::writeBenchFolder(
        [this](int c) { return server.url("/channel" + std::to_string(c + 1)); });
  }
  // The folder's files as they were before it was marked read, and the
  // window's counts read from them again.
  void restore() {
    showPage();
    writeChannels();
    window->channelNodes()->recount();
    runUntil([this] { return idle(); });
  }
  bool idle() const {
    return !window->refresh()->busy() && !window->channelNodes()->counting() &&
           !window->reading()->readingShownChannel() && !window->reading()->writingFolderPage() &&
           !window->filterBar()->pending() && !window->markingInBulk();
  }
  // The web page, selected in the tree as the user would: the next click on
  // a node then always changes the tree's current node.
  void showPage() {
    const zp::clsItem& page = *window->project()->objColItems.Item(1);
    window->tree()->setCurrentItem(window->tree()->nodeByKey(page.strKey));
    // The tree's selection shows its item on the next turn of the loop.
    runUntil([&] { return window->reading()->shownKey() == page.strKey && idle(); }, "the page");
  }
  double since(Clock::time_point start) const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  struct Outcome {
    double worst = 0;       // the longest gap, ms
    double doneMs = 0;      // until the list was filled or the count read 0
    double worstEndMs = 0;  // when the longest gap ended, after the action
  };
  // The gaps from action until reached() holds and the window's work after
  // it is done; doneMs when reached() first held.
  template <class Action, class Reached>
  Outcome measure(Action action, Reached reached, const char* what) {
    Outcome outcome;
    Clock::time_point start;
    bool started = false, done = false;
    meter.start();
    QTimer::singleShot(0, window.get(), [&] {
      start = Clock::now();
      started = true;
      action();
    });
    runUntil(
        [&] {
          if (started && !done && reached()) {
            done = true;
            outcome.doneMs = since(start);
          }
          return done && idle();
        },
        what);
    outcome.worst = meter.stop();
    outcome.worstEndMs =
        std::chrono::duration<double, std::milli>(meter.worstEnd() - start).count();
    return outcome;
  }
  // A click on the node under key, from the web page, until its list shows
  // rows rows.
  Outcome click(const std::string& key, int rows) {
    showPage();
    QTreeWidgetItem* node = window->tree()->nodeByKey(key);
    if (!node || window->newsList()->Count() > 0) std::abort();  // the page: one row
    return measure([&] { window->tree()->setCurrentItem(node); },
                   [&] {
                     return window->reading()->shownKey() == key &&
                            window->newsList()->Count() == rows - 1;
                   },
                   "the list to fill");
  }
  // "Mark all read" from the menu, the tree focused on the folder shown,
  // until the files are written; doneMs until the window's title holds no
  // count.
  Outcome markFolderRead() {
    window->tree()->setCurrentItem(window->tree()->nodeByKey(folderKey));
    runUntil([&] {
      return window->reading()->shownKey() == folderKey &&
             window->newsList()->Count() == kRows - 1 && idle();
    });
    window->setFocusState(0);
    if (window->windowTitle() == "Zorvik Pelrin") std::abort();  // nothing to mark
    return measure([&] { window->projectMenuEntry("mnuMarkAllRead")->trigger(); },
                   [&] { return window->windowTitle() == "Zorvik Pelrin"; },
                   "the count to reach 0");
  }
  // libxml2 alone building its tree from the same 200 cache files.
  double libxml2ReadMs() const {
    const Clock::time_point start = Clock::now();
    for (const std::string& path : cacheFiles) zpbench::readWithLibxml2(path);
    return since(start);
  }

  zp::test::TempDir dir;
  zp::test::FeedServer server;
  std::vector<zp::ChannelParticulars> channels;
  std::vector<std::string> cacheFiles;
  std::unique_ptr<zp::frmMain> window;
  std::string folderKey;
  GapMeter meter;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The folder's cases, each repetition on the folder as written.
bool runFolderCases(int repetitions) {
  FolderBench bench;
  std::printf("A folder of %d channels x %d news (%d rows listed, %d unread).\n",
              zpbench::kFolderChannels, zpbench::kNewsPerFolderChannel, FolderBench::kRows,
              FolderBench::kUnreadRows);
  Figures folderGaps, unreadGaps, markGaps;
  std::vector<double> filledMs, libxml2Ms, ratios, unreadMs, zeroMs;
  for (int r = 0; r < repetitions; ++r) {
    if (r > 0) bench.restore();
    // The baseline first, while the window idles on the web page: after the
    // click the web engine goes on painting the folder's page.
    libxml2Ms.push_back(bench.libxml2ReadMs());
    const FolderBench::Outcome folder = bench.click(bench.folderKey, FolderBench::kRows);
    folderGaps.worst.push_back(folder.worst);
    filledMs.push_back(folder.doneMs);
    ratios.push_back(folder.doneMs / libxml2Ms.back());
    std::printf(
        "%-40s run %d: longest gap %.1f ms (ending %.0f ms after the click); filled in %.0f ms "
        "(xmlReadFd %.0f ms)\n",
        "click on the folder", r + 1, folder.worst, folder.worstEndMs, folder.doneMs,
        libxml2Ms.back());
    const FolderBench::Outcome unread = bench.click("smart:unread", FolderBench::kUnreadRows);
    unreadGaps.worst.push_back(unread.worst);
    unreadMs.push_back(unread.doneMs);
    std::printf("%-40s run %d: longest gap %.1f ms (ending %.0f ms after); filled in %.0f ms\n",
                "click on All unread", r + 1, unread.worst, unread.worstEndMs, unread.doneMs);
    const FolderBench::Outcome mark = bench.markFolderRead();
    markGaps.worst.push_back(mark.worst);
    zeroMs.push_back(mark.doneMs);
    std::printf("%-40s run %d: longest gap %.1f ms (ending %.0f ms after); count 0 in %.1f ms\n",
                "mark all read on the folder", r + 1, mark.worst, mark.worstEndMs, mark.doneMs);
    std::fflush(stdout);
  }
  bool met = true;
  std::printf("\nGoals, the folder (longest event-loop gap < %.0f ms)\n", kBudgetMs);
  const std::pair<const char*, const Figures*> gaps[] = {
      {"click on the folder", &folderGaps},
      {"click on All unread", &unreadGaps},
      {"mark all read on the folder", &markGaps}};
  for (const auto& [name, figures] : gaps) {
    const bool ok = figures->max() < kBudgetMs;
    met = met && ok;
    std::printf("  %-40s median %.1f ms, worst %.1f ms: %s\n", name, figures->median(),
                figures->max(), ok ? "met" : "NOT met");
  }
  const double worstZero = *std::max_element(zeroMs.begin(), zeroMs.end());
  const bool zeroMet = worstZero <= kBudgetMs;
  met = met && zeroMet;
  std::printf("  %-40s median %.1f ms, worst %.1f ms (goal <= %.0f ms): %s\n",
              "mark all read: total count 0 after", median(zeroMs), worstZero, kBudgetMs,
              zeroMet ? "met" : "NOT met");
  std::printf(
      "  %-40s median %.0f ms vs xmlReadFd %.0f ms, ratio %.2f (goal <= 1.3; for "
      "information)\n",
      "folder's rows listed after the click", median(filledMs), median(libxml2Ms), median(ratios));
  std::printf("  %-40s median %.0f ms (for information)\n", "All unread's rows listed after",
              median(unreadMs));
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();  // as the program does, before the application
  QApplication app(argc, argv);
  // 0 repetitions: only the processor times of the idle window and of a wait.
  const int repetitions = argc > 1 ? std::max(0, std::atoi(argv[1])) : 3;
  const std::string mode = argc > 2 ? argv[2] : "";
  if (mode == "folder") return runFolderCases(std::max(1, repetitions)) ? 0 : 1;
  const bool channelShown = mode != "page";
  bool met = true;
  {
    Bench bench;
    bench.show(channelShown);
    std::printf("The window shows %s.\n", channelShown ? "the channel" : "a web page");
    enum Path { kTick, kNow, kAll, kFirst, kClick };
    struct Case {
      const char* name;
      bool drip;
      Path path;
      Figures figures;
    } cases[] = {{"45 s tick, feed dripping 1 byte/s", true, kTick, {}},
                 {"45 s tick, 10 MB feed merged", false, kTick, {}},
                 {"F5, feed dripping 1 byte/s", true, kNow, {}},
                 {"F5, 10 MB feed merged", false, kNow, {}},
                 {"Ctrl+F5, feed dripping 1 byte/s", true, kAll, {}},
                 {"Ctrl+F5, 10 MB feed merged", false, kAll, {}},
                 {"never-fetched click, dripping", true, kFirst, {}},
                 {"never-fetched click, 10 MB stored", false, kFirst, {}},
                 {"click on the channel (cache file read)", false, kClick, {}}};
    for (int r = 0; r < repetitions; ++r) {
      for (Case& c : cases) {
        if (c.path == kClick) {
          c.figures.worst.push_back(bench.click());
          std::printf("%-40s run %d: longest gap %.1f ms\n", c.name, r + 1, c.figures.worst.back());
          bench.show(channelShown);
          runUntil([&] { return bench.idle(); });
          continue;
        }
        bench.resetCache(++bench.round);
        ++bench.round;
        if (c.drip)
          bench.serveDripping(bench.round);
        else
          bench.serveNews(bench.round);
        const double worst = c.path == kAll     ? bench.refreshAll()
                             : c.path == kNow   ? bench.refreshNow()
                             : c.path == kFirst ? bench.clickNeverFetched()
                                                : bench.tick();
        if (c.path == kNow || c.path == kFirst) {
          bench.show(channelShown);
          runUntil([&] { return bench.idle(); });
        }
        c.figures.worst.push_back(worst);
        std::printf("%-40s run %d: longest gap %.1f ms\n", c.name, r + 1, worst);
        std::fflush(stdout);
      }
    }
    std::printf("\nGoals (longest event-loop gap of the window's thread < %.0f ms)\n", kBudgetMs);
    for (const Case& c : cases) {
      if (c.figures.worst.empty()) continue;
      const bool ok = c.figures.max() < kBudgetMs;
      met = met && ok;
      std::printf("  %-40s median %.1f ms, worst %.1f ms: %s\n", c.name, c.figures.median(),
                  c.figures.max(), ok ? "met" : "NOT met");
    }
    constexpr int kWaitSeconds = 10;
    const auto shares = bench.processorShareWhileWaiting(kWaitSeconds);
    const double share = shares.waiting;
    const bool quiet = share < 0.02;
    met = met && quiet;
    std::printf(
        "  window thread's processor time, window idle (baseline): %.2f%% after %.0f s of "
        "settling\n",
        shares.baseline * 100, shares.settling);
    std::printf(
        "  window thread's processor time while a transfer waits %d s: %.2f%% (goal < 2%%): %s\n",
        kWaitSeconds, share * 100, quiet ? "met" : "NOT met");
    bench.window->closeApplication();
    bench.window.reset();
    QThreadPool::globalInstance()->waitForDone();
    zp::workerPool()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  if (repetitions > 0) met = runFolderCases(repetitions) && met;
  return met ? 0 : 1;
}
