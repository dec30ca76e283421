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
//   build-bench/bench/event_gap_bench [repetitions [page]]
// (3 repetitions by default; with "page" the window shows a web page rather
// than the channel while the channel refreshes.)
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

#include "FeedGenerator.h"
#include "base/DataLocations.h"
#include "controls/popup/frmAlert.h"
#include "mainwindow/ChannelNodes.h"
#include "mainwindow/NewsPageScheme.h"
#include "mainwindow/ReadingPane.h"
#include "mainwindow/WindowRefresh.h"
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
      worst_ = std::max(worst_, std::chrono::duration<double, std::milli>(now - last_).count());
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

 private:
  QTimer timer_;
  Clock::time_point last_;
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

class Bench {
 public:
  Bench() {
    zp::test::bypassProxies();
    std::filesystem::create_directories(dir / "Data");
    std::filesystem::create_directories(dir / "RSS");
    // The news page's pictures, as a program folder has them.
    std::filesystem::copy(std::filesystem::path(ZP_SOURCE_DIR) / "assets/Images", dir / "Images");
    zp::setProgramFolder(dir.str());
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    serveNews(0);
    zp::test::writeFile(dir / "Data/Velmora.xml",
                        "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject><webPage>"
                        "<title>Page</title><url>http://127.0.0.1:9/</url></webPage><rss><title>"
                        "Big</title><url>" +
                            server.url("/feed") + "</url></rss></NewsProject>");
    window = std::make_unique<zp::frmMain>();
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
  const zp::clsItem& channel() const { return *window->project()->objColItems.Item(2); }
  // Ticks until one fetches the channel (the walk passes the end of the tree
  // every other tick, fetching nothing); the gaps of that tick and of what
  // the window does after it.
  double tick() {
    for (;;) {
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

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (geteuid() == 0) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  zp::NewsPageScheme::registerScheme();  // as the program does, before the application
  QApplication app(argc, argv);
  // 0 repetitions: only the processor times of the idle window and of a wait.
  const int repetitions = argc > 1 ? std::max(0, std::atoi(argv[1])) : 3;
  const bool channelShown = !(argc > 2 && std::string(argv[2]) == "page");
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
  bool met = true;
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
  return met ? 0 : 1;
}
