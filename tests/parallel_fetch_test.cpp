// Fetching many feeds at once: the limits overall and per host and port, and
// every job answered once with its own outcome.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "retrieval/ParallelFetcher.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

// Steps the fetcher until done(results so far) holds; false when it never does.
template <class Done>
bool stepUntil(ParallelFetcher& fetcher, std::vector<FetchResult>& results, Done done) {
  for (int i = 0; i < 20000 && !done(); ++i) {
    for (FetchResult& r : fetcher.step()) results.push_back(std::move(r));
    fetcher.wait(10);
  }
  return done();
}

TEST(ParallelFetch, NeverMoreThanSixAtOnceNorTwoToOneHost) {
  constexpr int kServers = 4, kPerServer = 5;
  std::vector<std::unique_ptr<test::FeedServer>> servers;
  ParallelFetcher fetcher(6, 2);
  std::size_t id = 0;
  for (int s = 0; s < kServers; ++s) {
    servers.push_back(std::make_unique<test::FeedServer>());
    servers.back()->holdAll();
    for (int j = 0; j < kPerServer; ++j) {
      std::string path = "/feed" + std::to_string(j);
      servers.back()->serve(path, "body " + std::to_string(s) + path);
      fetcher.add({id++, servers.back()->url(path), "", "", {}});
    }
  }
  auto arrived = [&] {
    std::size_t n = 0;
    for (auto& s : servers) n += s->requests().size();
    return n;
  };
  std::vector<FetchResult> results;
  ASSERT_TRUE(stepUntil(fetcher, results, [&] { return arrived() == 6; }));
  // Held answers keep the slots busy: nothing more may start, whatever runs.
  for (int i = 0; i < 50; ++i) {
    for (FetchResult& r : fetcher.step()) results.push_back(std::move(r));
    fetcher.wait(2);
  }
  EXPECT_EQ(arrived(), 6u);
  for (auto& s : servers) EXPECT_LE(s->requests().size(), 2u);
  EXPECT_TRUE(results.empty());

  for (auto& s : servers) s->release();
  ASSERT_TRUE(stepUntil(fetcher, results, [&] { return results.size() == id; }));
  std::map<std::size_t, std::string> bodies;
  for (const FetchResult& r : results) bodies[r.id] = r.document.bytes;
  ASSERT_EQ(bodies.size(), id);  // each job answered once
  for (std::size_t i = 0; i < id; ++i) {
    std::string expected =
        "body " + std::to_string(i / kPerServer) + "/feed" + std::to_string(i % kPerServer);
    EXPECT_EQ(bodies[i], expected);
  }
  EXPECT_EQ(fetcher.pending(), 0u);
}

TEST(ParallelFetch, EachJobGetsItsOwnOutcome) {
  test::TempDir dir;
  test::writeFile(dir / "local.xml", "<rss/>");
  test::FeedServer server;
  test::Reply reply;
  reply.body = "<rss/>";
  reply.etag = "\"e\"";
  server.serve("/current", reply);
  ParallelFetcher fetcher;
  fetcher.add({1, "file://" + (dir / "local.xml").string(), "", "", {}});
  fetcher.add({2, server.url("/missing"), "", "", {}});
  fetcher.add({3, server.url("/current"), "", "", {"\"e\"", ""}});
  fetcher.add({4, "http://127.0.0.1:" + std::to_string(test::freePort()) + "/", "", "", {}});
  std::vector<FetchResult> results;
  ASSERT_TRUE(stepUntil(fetcher, results, [&] { return results.size() == 4; }));
  std::map<std::size_t, FetchedDocument> by;
  for (FetchResult& r : results) by[r.id] = std::move(r.document);
  EXPECT_EQ(by[1].bytes, "<rss/>");
  EXPECT_EQ(by[2].status, Status(Failure::httpStatus, 404));
  EXPECT_TRUE(by[3].notModified);
  EXPECT_EQ(by[4].status.failure(), Failure::refused);
}

TEST(ParallelFetch, CancelledJobsAreNotReported) {
  test::FeedServer server;
  server.holdAll();
  server.serve("/a", "a");
  ParallelFetcher fetcher;
  for (std::size_t i = 0; i < 10; ++i) fetcher.add({i, server.url("/a"), "", "", {}});
  std::vector<FetchResult> results;
  ASSERT_TRUE(stepUntil(fetcher, results, [&] { return !server.requests().empty(); }));
  fetcher.cancelAll();
  EXPECT_EQ(fetcher.pending(), 0u);
  server.release();
  EXPECT_TRUE(fetcher.step().empty());
}

}  // namespace
}  // namespace zp
