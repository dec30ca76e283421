// The one queue of channel refreshes: every channel answered once with its
// own outcome, a first fetch told apart, urgent channels ahead of the queue,
// and a cancelled channel dropped without touching any other.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "base/DataLocations.h"
#include "project/RefreshEngine.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using namespace std::chrono_literals;

class Outcomes : public RefreshListener {
 public:
  void refreshed(RefreshOutcome outcome) override {
    std::lock_guard lock(mutex_);
    ++calls_[outcome.key];
    byKey_[outcome.key] = std::move(outcome);
    came_.notify_all();
  }
  // The outcome of key once it came; fails the test when it never does.
  RefreshOutcome waitFor(const std::string& key) {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(came_.wait_for(lock, 30s, [&] { return byKey_.count(key) > 0; })) << key;
    return byKey_.count(key) ? byKey_.at(key) : RefreshOutcome{};
  }
  bool came(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return byKey_.count(key) > 0;
  }
  int calls(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return calls_.count(key) ? calls_.at(key) : 0;
  }
  void forget(const std::string& key) {
    std::lock_guard lock(mutex_);
    byKey_.erase(key);
  }
  void mergeDropped(const ChannelParticulars& channel) override {
    std::lock_guard lock(mutex_);
    dropped_.push_back(channel.key);
    came_.notify_all();
  }
  // The keys of the merges dropped, once count of them came.
  std::vector<std::string> waitForDropped(std::size_t count) {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(came_.wait_for(lock, 30s, [&] { return dropped_.size() >= count; }));
    return dropped_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable came_;
  std::map<std::string, RefreshOutcome> byKey_;
  std::map<std::string, int> calls_;
  std::vector<std::string> dropped_;
};

// A merge that waits on the worker until released, to cancel it meanwhile.
class HeldMerge {
 public:
  RefreshOutcome finish(const ChannelParticulars& channel, FetchedDocument document) {
    std::unique_lock lock(mutex_);
    started_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    lock.unlock();
    return finishRefresh(channel, std::move(document));
  }
  bool waitUntilStarted() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [this] { return started_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool released_ = false;
};

class RefreshEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::bypassProxies();
    std::filesystem::create_directory(dir / "RSS");
    setProgramFolder(dir.str());
  }
  ChannelParticulars channel(const std::string& key, const std::string& path) {
    return {key, "Title " + key, server.url(path), "", ""};
  }

  test::TempDir dir;
  test::FeedServer server;
  Outcomes outcomes;
};

TEST_F(RefreshEngineTest, EveryChannelGetsItsOwnOutcome) {
  server.serve("/A", test::numberedFeed("A", 2));
  server.serve("/B", test::numberedFeed("B", 1));
  // C has a cache file already, and its feed brings one news more.
  server.serve("/C", test::numberedFeed("C", 1));
  {
    RefreshEngine engine(outcomes);
    engine.enqueue(channel("C", "/C"));
    EXPECT_TRUE(outcomes.waitFor("C").firstFetch);
  }
  outcomes.forget("C");
  server.serve("/C", test::numberedFeed("C", 2));
  struct Row {
    std::string key;
    bool ok, changed, firstFetch;
    int newCount;
  } const rows[] = {
      {"A", true, false, true, 2},    // a first fetch: its news are new, none announced
      {"B", true, false, true, 1},    //
      {"C", true, true, false, 2},    // a refresh that brought a news
      {"D", false, false, false, -1}  // 404: no cache file
  };
  RefreshEngine engine(outcomes);
  for (const Row& row : rows) EXPECT_TRUE(engine.enqueue(channel(row.key, "/" + row.key)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const RefreshOutcome outcome = outcomes.waitFor(row.key);
    EXPECT_EQ(outcome.key, row.key);
    EXPECT_EQ(outcome.status.isOk(), row.ok);
    EXPECT_EQ(outcome.changed, row.changed);
    EXPECT_EQ(outcome.firstFetch, row.firstFetch);
    EXPECT_EQ(outcome.newCount, row.newCount);
  }
  EXPECT_EQ(outcomes.waitFor("D").status, Status(Failure::httpStatus, 404));
  EXPECT_EQ(engine.pending(), 0u);
}

TEST_F(RefreshEngineTest, AChannelAlreadyUnderWayIsNotAskedForTwice) {
  server.serve("/a", test::numberedFeed("A", 1));
  server.hold("/a");
  RefreshEngine engine(outcomes);
  EXPECT_TRUE(engine.enqueue(channel("A", "/a")));
  ASSERT_TRUE(server.waitForRequest("/a"));
  EXPECT_FALSE(engine.enqueue(channel("A", "/a")));
  EXPECT_TRUE(engine.isPending("A"));
  server.release();
  EXPECT_TRUE(outcomes.waitFor("A").status.isOk());
  EXPECT_EQ(server.requestCount("/a"), 1);
  EXPECT_EQ(outcomes.calls("A"), 1);
}

TEST_F(RefreshEngineTest, CancellingOneChannelNeverFailsAnother) {
  server.serve("/slow", test::numberedFeed("Slow", 1));
  server.serve("/other", test::numberedFeed("Other", 1));
  server.hold("/slow");
  RefreshEngine engine(outcomes);
  engine.enqueue(channel("Slow", "/slow"));
  engine.enqueue(channel("Other", "/other"));
  ASSERT_TRUE(server.waitForRequest("/slow"));
  engine.cancel("Slow");
  EXPECT_FALSE(engine.isPending("Slow"));
  EXPECT_TRUE(outcomes.waitFor("Other").status.isOk());
  // Asked again, the channel is fetched afresh and answered once.
  server.release();
  engine.enqueue(channel("Slow", "/slow"));
  EXPECT_TRUE(outcomes.waitFor("Slow").status.isOk());
  EXPECT_EQ(outcomes.calls("Slow"), 1);
  EXPECT_EQ(outcomes.calls("Other"), 1);
}

TEST_F(RefreshEngineTest, AMergeCancelledWhileItRunsIsReportedAsDropped) {
  server.serve("/gone", test::numberedFeed("Gone", 2));
  HeldMerge held;
  RefreshEngineOptions options;
  options.finish = [&held](const ChannelParticulars& c, FetchedDocument d) {
    return held.finish(c, std::move(d));
  };
  RefreshEngine engine(outcomes, options);
  engine.enqueue(channel("Gone", "/gone"));
  ASSERT_TRUE(held.waitUntilStarted());
  engine.cancel("Gone");  // the channel was deleted meanwhile
  held.release();
  // Its files were written after the cancel: the listener hears of it, so
  // that files nobody uses can go, and no outcome comes.
  EXPECT_EQ(outcomes.waitForDropped(1), std::vector<std::string>{"Gone"});
  EXPECT_FALSE(outcomes.came("Gone"));
  EXPECT_EQ(engine.pending(), 0u);
}

TEST_F(RefreshEngineTest, AnUrgentChannelGoesAheadOfThoseWaiting) {
  for (const char* path : {"/first", "/b", "/c", "/urgent"})
    server.serve(path, test::numberedFeed("X", 1));
  server.hold("/first");
  RefreshEngineOptions options;
  options.maxTransfers = 1;  // one at a time: the order shows
  RefreshEngine engine(outcomes, options);
  engine.enqueue(channel("first", "/first"));
  ASSERT_TRUE(server.waitForRequest("/first"));
  engine.enqueue(channel("b", "/b"));
  engine.enqueue(channel("c", "/c"));
  engine.enqueue(channel("urgent", "/urgent"));
  EXPECT_FALSE(engine.enqueue(channel("urgent", "/urgent"), true));  // already queued: moved up
  server.takeRequests();
  server.release();
  for (const char* key : {"first", "b", "c", "urgent"}) outcomes.waitFor(key);
  EXPECT_EQ(server.takeRequests(), (std::vector<std::string>{"/urgent", "/b", "/c"}));
}

TEST_F(RefreshEngineTest, EndingTheEngineEndsItsTransfersAndReportsNothing) {
  server.serve("/endless", test::numberedFeed("E", 1));
  server.hold("/endless");
  {
    RefreshEngine engine(outcomes);
    engine.enqueue(channel("E", "/endless"));
    ASSERT_TRUE(server.waitForRequest("/endless"));
  }  // returns although the server never answers
  server.release();
  EXPECT_FALSE(outcomes.came("E"));
}

}  // namespace
}  // namespace zp
