// Killed at any moment, the program leaves every file it writes whole. The
// companion's refresh, killed with SIGKILL while it merges large channels,
// leaves each cache file absent (before its first fetch) or a complete
// document with the old or the new news; the temporaries of a killed write
// are gone after the next run. A large project saved in a loop and killed
// leaves the old or the new project, never part of one. The companion's
// search, killed while it makes or updates the search index, leaves an index
// that opens and searches, or one that is made anew.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/DataLocations.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/PasswordVault.h"
#include "project/ProjectCopies.h"
#include "project/TemporaryFiles.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "search/SearchIndex.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

// A program run as a child whose standard output the test reads line by line.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv) {
    // Everything the child needs is made before the fork: the test's server
    // runs threads, and only async-signal-safe calls may follow a fork then.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    const int null = ::open("/dev/null", O_WRONLY);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::dup2(null, 2);
      ::close(out[0]);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(null);
    stream_ = ::fdopen(out[0], "r");
  }
  ~Child() {
    kill();
    if (stream_) std::fclose(stream_);
  }
  // The next line, without its end; nullopt at the end of the output.
  std::optional<std::string> readLine() {
    char buffer[4096];
    if (!std::fgets(buffer, sizeof buffer, stream_)) return std::nullopt;
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  // False once the child has ended (it is then reaped, its status kept).
  bool running() {
    if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }
  // SIGKILL, then waits for the end; true when the child was still running.
  bool kill() {
    if (!running()) return false;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    return true;
  }
  // Waits for a normal end; the exit status.
  int wait() {
    if (pid_ > 0) ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  FILE* stream_ = nullptr;
};

// What happens to the files of one folder (created, written, closed, renamed,
// deleted), counted: the moments at which a child is killed are chosen among
// them, so that the kills land while it writes, wherever the machine's speed.
class FolderEvents {
 public:
  explicit FolderEvents(const fs::path& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 ||
        inotify_add_watch(fd_, folder.c_str(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) < 0)
      throw std::runtime_error("inotify");
  }
  ~FolderEvents() { ::close(fd_); }
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  // The events that came since the last call, without waiting.
  int take() { return read(); }
  // Returns once n more events came, or the child ended first.
  void waitFor(int n, Child& child) {
    while (n > 0 && child.running()) {
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, 50);  // a bound only to look at the child again
      n -= read();
    }
  }

 private:
  int read() {
    alignas(inotify_event) char buffer[64 * 1024];
    int events = 0;
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        ++events;
      }
    }
    return events;
  }
  int fd_;
};

// The files of the cache folder that are neither a cache file nor a side file
// nor a row cache.
std::vector<std::string> temporaries(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".RSS") && !name.ends_with(".RSS.state") && !name.ends_with(".RSS.rows"))
      found.push_back(name);
  }
  return found;
}

constexpr int kChannels = 3;
constexpr int kItems = 10'000;
constexpr int kNewPerRound = 40;

// News first+1 .. first+kItems of a channel.
std::string feed(int channel, int first) {
  const std::string c = std::to_string(channel);
  std::string out = "<?xml version='1.0' encoding='utf-8'?>\n<rss version='2.0'><channel>";
  out += "<title>Channel " + c + "</title><link>http://example.org/" + c + "/</link>";
  for (int n = first + 1; n <= first + kItems; ++n) {
    const std::string s = std::to_string(n);
    out += "<item><title>News " + s + "</title><link>http://example.org/" + c + "/" + s +
           "</link><description>What happened in news " + s +
           ", told in a few more words.</description></item>\n";
  }
  return out + "</channel></rss>\n";
}

std::string feedPath(int channel) { return "/feed" + std::to_string(channel) + ".xml"; }

// The news numbers a cache file holds, first to last.
struct Range {
  int first;
  int last;
  bool operator==(const Range&) const = default;
};

int newsNumber(const std::string& link) { return std::stoi(link.substr(link.rfind('/') + 1)); }

class CrashSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    test::bypassProxies();
    fs::create_directories(dir / "Data");
    fs::create_directories(dir / "RSS");
    fs::copy_file(fs::path(ZP_PROGRAM_DIR) / "zorvik-pelrin-cli", dir / "zorvik-pelrin-cli");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  }

  test::TempDir dir;
  std::mt19937 random{std::random_device{}()};
};

TEST_F(CrashSafety, KilledRefreshLeavesWholeCacheFiles) {
  test::FeedServer server;
  std::string project = "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>";
  std::vector<fs::path> cacheFiles;
  for (int c = 1; c <= kChannels; ++c) {
    clsItem item;
    item.intType = kChannel;
    item.strURL = server.url(feedPath(c));
    project +=
        "<rss><title>Channel " + std::to_string(c) + "</title><url>" + item.strURL + "</url></rss>";
    cacheFiles.push_back(dir / "RSS" / item.LocalFile());
  }
  test::writeFile(dir / "Data/Velmora.xml", project + "</NewsProject>");

  std::vector<std::optional<Range>> stored(kChannels);
  int eventsPerChannel = 8;  // until a whole run has been seen
  int kills = 0, killsLeavingTemporaries = 0, absentAfterKill = 0, oldAfterKill = 0,
      newAfterKill = 0;
  for (int round = 0; round < 24; ++round) {
    const int shift = round * kNewPerRound;
    for (int c = 1; c <= kChannels; ++c) server.serve(feedPath(c), feed(c, shift));
    std::vector<int> asked(kChannels + 1);  // requests per channel before this run
    for (int c = 1; c <= kChannels; ++c) asked[c] = server.requestCount(feedPath(c));
    // Every sixth run goes to its end: it must leave no temporary behind,
    // whatever the killed runs before it left.
    const bool toTheEnd = round % 6 == 5;
    FolderEvents events(dir / "RSS");
    Child refresh({(dir / "zorvik-pelrin-cli").string(), "refresh"});
    bool killed = false;
    if (toTheEnd) {
      int lines = 0;
      while (std::optional<std::string> line = refresh.readLine()) {
        ++lines;
        EXPECT_EQ(line->find("failed"), std::string::npos) << *line;
      }
      EXPECT_EQ(refresh.wait(), 0);
      EXPECT_EQ(lines, kChannels);
      for (const fs::path& file : cacheFiles) EXPECT_TRUE(fs::exists(file)) << file;
      eventsPerChannel = std::max(1, events.take() / kChannels);
      EXPECT_EQ(temporaries(dir / "RSS"), std::vector<std::string>()) << "round " << round;
    } else {
      // The moment: once the refresh has asked for a channel chosen at
      // random, after a random number of the file events one channel brings.
      // (Its output comes only at its end: a pipe is not a terminal.)
      const int channel = std::uniform_int_distribution<int>(1, kChannels)(random);
      ASSERT_TRUE(server.waitForRequests(feedPath(channel), asked[channel] + 1))
          << "round " << round;
      events.take();
      events.waitFor(std::uniform_int_distribution<int>(0, eventsPerChannel)(random), refresh);
      killed = refresh.kill();
      kills += killed;
      if (killed && !temporaries(dir / "RSS").empty()) ++killsLeavingTemporaries;
    }

    for (int c = 0; c < kChannels; ++c) {
      const std::string& path = cacheFiles[static_cast<size_t>(c)].string();
      const std::optional<Range> before = stored[static_cast<size_t>(c)];
      const Range merged =
          before ? Range{before->first, shift + kItems} : Range{shift + 1, shift + kItems};
      if (!fs::exists(path)) {
        EXPECT_FALSE(before) << "round " << round << ": a cache file went missing";
        absentAfterKill += killed;
        continue;
      }
      clsRSS rss;
      const Status read = readFeedFile(path, rss);
      ASSERT_TRUE(read.isOk()) << "round " << round << ": " << failureName(read.failure());
      ASSERT_EQ(rss.objColChannels.Count(), 1);
      const colRSSItems& items = rss.objColChannels.Item(1)->objColItems;
      ASSERT_GT(items.Count(), 0);
      const Range now{newsNumber(items.Item(1)->strLink),
                      newsNumber(items.Item(items.Count())->strLink)};
      EXPECT_EQ(items.Count(), now.last - now.first + 1) << "round " << round;
      if (now == merged) {
        newAfterKill += killed;
      } else {
        EXPECT_EQ(now, before.value_or(merged)) << "round " << round << " channel " << c + 1;
        oldAfterKill += killed;
      }
      stored[static_cast<size_t>(c)] = now;
    }
  }
  // The test is only worth its time when the kills met the program at work.
  EXPECT_GE(kills, 12);
  RecordProperty("kills", kills);
  RecordProperty("killsLeavingTemporaries", killsLeavingTemporaries);
  RecordProperty("cacheFilesAbsentOldNewAfterKills", std::to_string(absentAfterKill) + "/" +
                                                         std::to_string(oldAfterKill) + "/" +
                                                         std::to_string(newAfterKill));
}

TEST_F(CrashSafety, KilledIndexingLeavesAnIndexThatOpensOrIsMadeAgain) {
  const std::string cli = (dir / "zorvik-pelrin-cli").string();
  std::string project = "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>";
  for (int c = 1; c <= kChannels; ++c)
    project += "<rss><title>Channel " + std::to_string(c) + "</title><url>file://" +
               (dir / ("feed" + std::to_string(c) + ".xml")).string() + "</url></rss>";
  test::writeFile(dir / "Data/Velmora.xml", project + "</NewsProject>");
  const fs::path index = dir / "Data/search.sqlite";
  SearchRequest every;  // an exclusion alone: every news
  every.query = parseQuery("-zzzqqq");
  int eventsPerRun = 64;  // until a whole run has been seen
  int kills = 0, madeAgain = 0;
  for (int round = 0; round < 9; ++round) {
    // New news in every channel, merged while no index follows.
    for (int c = 1; c <= kChannels; ++c)
      test::writeFile(dir / ("feed" + std::to_string(c) + ".xml"), feed(c, round * kNewPerRound));
    ASSERT_EQ(Child({cli, "refresh"}).wait(), 0);
    // A run from nothing, an update of the one left, then one to its end.
    if (round % 3 == 0) SearchIndex::discard(index.string());
    FolderEvents events(dir / "Data");
    Child search({cli, "search", "news"});
    if (round % 3 == 2) {
      ASSERT_EQ(search.wait(), 0);
      eventsPerRun = std::max(1, events.take());
      auto reader = SearchIndex::open(index.string(), SearchIndex::Access::read);
      ASSERT_TRUE(reader) << "round " << round;
      // Each refresh brought kNewPerRound more news to each channel.
      const std::size_t news = kChannels * (kItems + round * kNewPerRound);
      EXPECT_EQ(reader->count(every), std::optional<std::size_t>(news)) << "round " << round;
      continue;
    }
    events.waitFor(std::uniform_int_distribution<int>(1, eventsPerRun)(random), search);
    const bool killed = search.kill();
    kills += killed;
    auto writer = SearchIndex::open(index.string(), SearchIndex::Access::write);
    ASSERT_TRUE(writer) << "round " << round;
    madeAgain += killed && writer->made();
    EXPECT_TRUE(writer->made() || writer->count(every)) << "round " << round;
  }
  EXPECT_GE(kills, 4);
  RecordProperty("kills", kills);
  RecordProperty("indexesMadeAgain", madeAgain);
}

int countItems(const colItems& items) {
  int n = 0;
  for (const clsItem& item : items) n += 1 + countItems(item.objColItems);
  return n;
}

TEST_F(CrashSafety, KilledProjectSaveLeavesTheOldOrTheNewProject) {
  constexpr int kProjectChannels = 10'000;
  const std::string helper = ZP_SAVE_PROJECT_LOOP;
  setProgramFolder(dir.str());
  PasswordVault vault((dir / "password.key").string());
  int kills = 0;
  for (int round = 0; round < 10; ++round) {
    FolderEvents events(dir / "Data");
    Child saver({helper, dir.str(), std::to_string(kProjectChannels)});
    // Waits for a random number of saves, then kills after a random number
    // of the file events one save brings; the saves announced after that
    // still count.
    const int wanted = std::uniform_int_distribution<int>(1, 3)(random);
    long saved = 0;
    for (int i = 0; i < wanted; ++i) {
      std::optional<std::string> line = saver.readLine();
      ASSERT_TRUE(line) << "the helper ended";
      saved = std::stol(line->substr(6));
    }
    const int eventsPerSave = std::max(1, events.take() / wanted);
    events.waitFor(std::uniform_int_distribution<int>(1, eventsPerSave)(random), saver);
    kills += saver.kill();
    while (std::optional<std::string> line = saver.readLine()) saved = std::stol(line->substr(6));

    clsProject project;
    ASSERT_TRUE(project.Load(projectFilePath(), vault)) << "round " << round;
    EXPECT_EQ(countItems(project.objColItems), kProjectChannels + kProjectChannels / 100);
    const std::string marker = project.objColItems.Item(1)->strTitle;
    EXPECT_TRUE(marker == "Round " + std::to_string(saved) ||
                marker == "Round " + std::to_string(saved + 1))
        << marker << " after save " << saved;
  }
  EXPECT_GE(kills, 7);
  RecordProperty("kills", kills);
  // What killed saves left, the next start removes; the project's copies stay.
  removeOrphanedTemporaryFiles();
  const std::vector<std::string> copies = projectCopies(projectFilePath());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir / "Data"))
    if (entry.path().filename() != "Velmora.xml" &&
        std::find(copies.begin(), copies.end(), entry.path().string()) == copies.end())
      left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>());
  EXPECT_FALSE(copies.empty());
}

}  // namespace
}  // namespace zp
