// A channel's validators (ETag, Last-Modified) never stop it from being
// fetched: those no header line can carry back are neither kept nor sent, and
// a conditional request refused for what it sent is made again without them.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "base/DataLocations.h"
#include "project/ChannelRefresh.h"
#include "project/ChannelState.h"
#include "project/clsItem.h"
#include "retrieval/ParallelFetcher.h"
#include "support/FeedServer.h"
#include "support/RawHttpServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

const std::string kDate = "Mon, 14 Dec 2026 10:00:00 GMT";

class ValidatorBounds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "RSS");
    setProgramFolder(dir.str());
  }

  // A channel of its own for each address: its cache file is named after it.
  static void aim(clsItem& channel, const std::string& address) {
    channel.intType = kChannel;
    channel.strKey = "RSS1";
    channel.strURL = address;
  }

  test::TempDir dir;
};

// The validators a server sends, as a raw head can carry them: what the side
// file keeps and what the next request sends back.
TEST_F(ValidatorBounds, OnlyWhatAHeaderCanCarryIsKeptAndSentBack) {
  const struct {
    const char* name;
    std::string etag;
    std::string lastModified;
    bool etagKept;
    bool lastModifiedKept;
    bool answerRead = true;
  } cases[] = {
      {"normal", "\"v1\"", kDate, true, true},
      {"etag_of_1_KB", "\"" + std::string(kMaxValidatorBytes - 2, 'a') + "\"", kDate, true, true},
      {"etag_of_1_KB_and_1", "\"" + std::string(kMaxValidatorBytes - 1, 'a') + "\"", kDate, false,
       true},
      {"last_modified_of_1_KB_and_1", "\"v1\"", kDate + std::string(kMaxValidatorBytes, ' ') + "x",
       true, false},
      {"etag_with_a_carriage_return", "\"a\rb\"", kDate, false, true},
      // libcurl refuses the whole answer: nothing of it is kept.
      {"etag_with_nul", std::string("\"a\0b\"", 5), kDate, false, false, false},
      {"last_modified_with_a_control_character", "\"v1\"", kDate + "\x01", true, false},
      {"etag_with_delete", "\"a\x7F\"", kDate, false, true},
      {"etag_with_a_tab", "\"a\tb\"", kDate, true, true},
  };
  std::map<std::string, test::RawRoute> routes;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string head =
        "ETag: " + cases[i].etag + "\r\nLast-Modified: " + cases[i].lastModified + "\r\n";
    routes["/" + std::to_string(i)] = [head](const test::ReceivedRequest&,
                                             test::RawConnection& connection) {
      connection.send(test::rawReply("HTTP/1.1 200 OK", test::numberedFeed("n", 1), head));
    };
  }
  test::RawHttpServer server(routes);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    clsItem channel;
    aim(channel, server.url("/" + std::to_string(i)));
    channel.Merge();
    EXPECT_EQ(channel.LastFetchStatus().isOk(), c.answerRead) << c.name;
    std::optional<ChannelState> state = channel.readState();
    ASSERT_TRUE(state) << c.name;
    EXPECT_EQ(state->etag, c.etagKept ? c.etag : "") << c.name;
    EXPECT_EQ(state->lastModified, c.lastModifiedKept ? c.lastModified : "") << c.name;

    channel.Merge();
    const test::ReceivedRequest next = server.received().back();
    EXPECT_EQ(next.header("If-None-Match"), c.etagKept ? c.etag : "") << c.name;
    EXPECT_EQ(next.header("If-Modified-Since"), c.lastModifiedKept ? c.lastModified : "") << c.name;
  }
}

// A side file written before these bounds may hold anything: what no header
// line can carry stays out of the request, and smuggles no header in.
TEST_F(ValidatorBounds, AStoredValidatorIsSentOnlyWhenAHeaderCanCarryIt) {
  const struct {
    const char* name;
    std::string etag;
    bool sent;
  } cases[] = {
      {"normal", "\"v1\"", true},
      {"90000_characters", "\"" + std::string(90000, 'a') + "\"", false},
      {"line_break", "\"a\"\r\nX-Smuggled: 1", false},
      {"line_feed_only", "\"a\"\nX-Smuggled: 1", false},
      {"nul", std::string("\"a\0b\"", 5), false},
  };
  test::FeedServer server;
  server.serve("/feed", test::numberedFeed("n", 1));
  clsItem channel;
  aim(channel, server.url("/feed"));
  channel.Merge();
  ASSERT_TRUE(channel.LastFetchStatus().isOk());
  for (const auto& c : cases) {
    std::optional<ChannelState> state = channel.readState();
    ASSERT_TRUE(state) << c.name;
    state->etag = c.etag;
    state->lastModified = c.sent ? kDate : c.etag;
    ASSERT_TRUE(state->write(channel.statePath())) << c.name;

    channel.Merge();
    const test::RecordedRequest request = server.requests().back();
    EXPECT_EQ(request.header("If-None-Match"), c.sent ? c.etag : "") << c.name;
    EXPECT_EQ(request.header("If-Modified-Since"), c.sent ? kDate : "") << c.name;
    EXPECT_EQ(request.header("X-Smuggled"), "") << c.name;
  }
}

// The fetch of one channel (its Merge) and the refresh engine's (a job on the
// parallel fetcher, finished as the engine finishes it) behave alike.
struct Way {
  const char* name;
  std::function<void(clsItem&)> refresh;
};

void refreshThroughTheEngine(clsItem& channel) {
  ParallelFetcher fetcher;
  const ChannelParticulars particulars = particularsOf(channel);
  fetcher.add(refreshJob(particulars, 1));
  std::vector<FetchResult> results;
  for (int i = 0; i < 20000 && results.empty(); ++i) {
    results = fetcher.step();
    fetcher.wait(10);
  }
  ASSERT_EQ(results.size(), 1u);
  finishRefresh(particulars, std::move(results[0].document));
}

// A server that refuses conditional requests (as one whose header limit an
// old, long ETag passes): a 4xx other than "come back later" drops the
// validators and asks once more without them, in the same refresh.
TEST_F(ValidatorBounds, AConditionalRequestRefusedIsMadeAgainWithoutValidators) {
  const Way ways[] = {
      {"merge", [](clsItem& channel) { channel.Merge(); }},
      {"engine", refreshThroughTheEngine},
  };
  const struct {
    int status;
    bool askedAgain;
  } cases[] = {{431, true}, {400, true}, {403, true}, {404, true}, {408, false}, {429, false}};
  test::FeedServer server;
  for (const Way& way : ways) {
    for (const auto& c : cases) {
      const std::string path = "/" + std::string(way.name) + std::to_string(c.status);
      const std::string name = path;
      auto answered = std::make_shared<int>(0);  // on the server's thread only
      server.handle(path, [answered, status = c.status](const httplib::Request& request,
                                                        httplib::Response& response) {
        if (request.has_header("If-None-Match")) {
          response.status = status;
          return;
        }
        response.set_header("ETag", "\"v" + std::to_string(++*answered) + "\"");
        response.set_content(test::numberedFeed("n", *answered), "application/rss+xml");
      });
      clsItem channel;
      aim(channel, server.url(path));
      channel.Merge();
      ASSERT_EQ(channel.readState()->etag, "\"v1\"") << name;

      way.refresh(channel);
      std::vector<test::RecordedRequest> asked;
      for (const test::RecordedRequest& r : server.requests())
        if (r.path == path) asked.push_back(r);
      ASSERT_EQ(asked.size(), c.askedAgain ? 3u : 2u) << name;
      EXPECT_EQ(asked[1].header("If-None-Match"), "\"v1\"") << name;
      std::optional<ChannelState> state = channel.readState();
      ASSERT_TRUE(state) << name;
      if (c.askedAgain) {
        EXPECT_EQ(asked[2].header("If-None-Match"), "") << name;
        EXPECT_TRUE(state->last.isOk()) << name << ": " << state->last.detail();
        EXPECT_EQ(state->etag, "\"v2\"") << name;  // the answer's, in place of the refused
        EXPECT_EQ(state->count, 2) << name;
      } else {
        EXPECT_EQ(state->last.failure(), Failure::httpStatus) << name;
        EXPECT_EQ(state->etag, "\"v1\"") << name;  // still good once the server can answer
      }
    }
  }
}

// When the request made again fails as well, the validators are dropped all
// the same: the next refresh asks once, unconditionally.
TEST_F(ValidatorBounds, RefusedValidatorsAreDroppedEvenWhenTheFetchFails) {
  test::FeedServer server;
  std::atomic<bool> gone = false;
  server.handle("/feed", [&](const httplib::Request&, httplib::Response& response) {
    if (gone) {
      response.status = 410;
      return;
    }
    response.set_header("ETag", "\"v1\"");
    response.set_content(test::numberedFeed("n", 1), "application/rss+xml");
  });
  clsItem channel;
  aim(channel, server.url("/feed"));
  channel.Merge();
  ASSERT_EQ(channel.readState()->etag, "\"v1\"");
  gone = true;
  channel.Merge();
  EXPECT_EQ(server.requestCount("/feed"), 3);
  EXPECT_EQ(channel.readState()->etag, "");
  EXPECT_EQ(channel.readState()->last.failure(), Failure::httpStatus);
  channel.Merge();
  EXPECT_EQ(server.requestCount("/feed"), 4);
  EXPECT_EQ(server.requests().back().header("If-None-Match"), "");
}

}  // namespace
}  // namespace zp
