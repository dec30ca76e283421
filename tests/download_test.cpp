#include "retrieval/Download.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/FileHelpers.h"
#include "retrieval/EventPump.h"
#include "retrieval/Transfer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::dataFile;
using test::readFile;
using test::TempDir;
using test::writeFile;

// ---------------------------------------------------------------------------
// A small HTTP server on 127.0.0.1. The tests need replies no ordinary server
// sends (no status line, a body cut short, a stall), so every route writes its
// raw reply bytes itself. One thread per connection; one request per
// connection.

// One request as the server read it.
struct ReceivedRequest {
  std::string path;
  std::string head;

  // The value of a header line, empty when the request has none.
  std::string header(std::string_view name) const {
    size_t start = head.find("\r\n");
    while (start != std::string::npos) {
      start += 2;
      size_t end = head.find("\r\n", start);
      std::string_view line(head.data() + start, std::min(end, head.size()) - start);
      size_t colon = line.find(':');
      if (colon == name.size() &&
          std::equal(name.begin(), name.end(), line.begin(),
                     [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        return std::string(value);
      }
      start = end;
    }
    return {};
  }
};

// The server's end of one connection.
class Connection {
 public:
  Connection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

  // False once the client has gone.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Keeps the connection open and silent for up to `time`; returns early when
  // the client hangs up or the server stops.
  void hold(std::chrono::milliseconds time) {
    auto deadline = Clock::now() + time;
    while (Clock::now() < deadline && !stopping_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) {
        char byte;
        if (::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return;
      }
    }
  }

 private:
  int fd_;
  const std::atomic<bool>& stopping_;
};

using Route = std::function<void(const ReceivedRequest&, Connection&)>;

// A whole reply; an empty status line gives a reply without any head.
std::string reply(std::string_view statusLine, std::string_view body = {},
                  std::string_view extraHeaders = {}) {
  if (statusLine.empty()) return std::string(body);
  return std::string(statusLine) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n" + std::string(body);
}

class TestServer {
 public:
  explicit TestServer(std::map<std::string, Route> routes) : routes_(std::move(routes)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "test server cannot listen on 127.0.0.1";
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
  }

  ~TestServer() {
    stopping_ = true;
    acceptThread_.join();
    for (std::thread& thread : connections_) thread.join();
    ::close(listenFd_);
  }

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  std::vector<ReceivedRequest> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void acceptLoop() {
    while (!stopping_) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd >= 0) connections_.emplace_back([this, fd] { serve(fd); });
    }
  }

  void serve(int fd) {
    ReceivedRequest request;
    std::string& head = request.head;
    auto deadline = Clock::now() + 2s;
    while (head.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline && !stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buffer[4096];
      ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head.append(buffer, static_cast<size_t>(got));
    }
    size_t pathStart = head.find(' ') + 1;
    request.path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
    {
      std::lock_guard lock(mutex_);
      received_.push_back(request);
    }
    Connection connection(fd, stopping_);
    auto route = routes_.find(request.path);
    if (route != routes_.end()) {
      route->second(request, connection);
    } else {
      connection.send(reply("HTTP/1.1 404 Not Found"));
    }
    ::close(fd);
  }

  std::map<std::string, Route> routes_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::vector<std::thread> connections_;  // touched by the accept thread only
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

// A port on 127.0.0.1 where nothing listens.
int unusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// ---------------------------------------------------------------------------

// What the target holds before each download: longer than any new body below,
// so a replacement that keeps a tail of the old file shows.
const std::string kStored =
    "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Guardado</title>"
    "<item><title>Noticia guardada</title><link>http://example.org/guardada</link>"
    "<description>Texto de una noticia que ya estaba en el disco.</description></item>"
    "</channel></rss>\n";
const std::string kNewBody = "<rss version=\"2.0\"><channel><title>Nuevo</title></channel></rss>";
// "zoe:s3cret" in Base64.
constexpr const char* kGoodAuthorization = "Basic em9lOnMzY3JldA==";

std::string feedFixture() { return readFile(dataFile("download-feed.xml")); }

// Limits short enough for stalls to end within a test. libcurl averages the
// speed over several seconds, so a stall is caught fast only with a limit well
// above the few bytes a stalling reply sends.
TransferLimits quickLimits(std::size_t maxBody) {
  TransferLimits limits;
  limits.connectTimeout = 2s;
  limits.lowSpeedBytesPerSecond = 100;
  limits.lowSpeedTime = 1s;
  limits.totalTimeout = 3s;
  limits.maxBodyBytes = maxBody;
  return limits;
}

// A pump that runs the given work at every call.
class FunctionPump : public EventPump {
 public:
  explicit FunctionPump(std::function<void()> work) : work_(std::move(work)) {}
  void processEvents() override { work_(); }

 private:
  std::function<void()> work_;
};

class DownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Requests to the local servers must not wander off to a proxy.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
      ::unsetenv(name);
    }
  }
  void SetUp() override {
    Transfer::shared().setLimits(TransferLimits{});
    writeFile(target_, kStored);
  }
  void TearDown() override {
    setEventPump(nullptr);
    Transfer::shared().setLimits(TransferLimits{});
  }

  TempDir dir_;
  std::string target_ = (dir_ / "feed.xml").string();
};

// ---------------------------------------------------------------------------
// Requests that complete: 200 and 206 replace the file, any other status
// leaves it alone.

struct CompletedCase {
  const char* name;
  const char* statusLine;  // "" for a reply without a head
  std::string body;
  std::string extraHeaders;
  bool replaces;
  const char* statusText;
};

void PrintTo(const CompletedCase& row, std::ostream* out) { *out << row.name; }

class CompletedRequest : public DownloadTest,
                         public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(CompletedRequest, StoresOnlySuccessfulBodies) {
  const CompletedCase& row = GetParam();
  TestServer server({{"/feed", [&](const ReceivedRequest&, Connection& connection) {
                        connection.send(reply(row.statusLine, row.body, row.extraHeaders));
                      }}});

  EXPECT_TRUE(downloadFile(server.url("/feed"), target_, "", ""));

  EXPECT_EQ(readFile(target_), row.replaces ? row.body : kStored);
  EXPECT_EQ(Transfer::shared().lastStatusText(), row.statusText);
  EXPECT_FALSE(Transfer::shared().stillExecuting());
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].header("User-Agent"), "Zorvik Pelrin/" ZP_VERSION);
}

INSTANTIATE_TEST_SUITE_P(
    Download, CompletedRequest,
    ::testing::Values(
        CompletedCase{"OkReplacesALongerFileWithExactlyTheBody", "HTTP/1.1 200 OK", kNewBody, "",
                      true, ""},
        CompletedCase{"PartialContentReplacesTheFile", "HTTP/1.1 206 Partial Content", kNewBody,
                      "Content-Range: bytes 0-" + std::to_string(kNewBody.size() - 1) + "/" +
                          std::to_string(kNewBody.size()) + "\r\n",
                      true, ""},
        CompletedCase{"OkWithAnEmptyBodyEmptiesTheFile", "HTTP/1.1 200 OK", "", "", true, ""},
        CompletedCase{"NoContent", "HTTP/1.1 204 No Content", "", "", false, "Sin contenido"},
        CompletedCase{"Unauthorized", "HTTP/1.1 401 Unauthorized", "denied", "", false,
                      "No autorizado"},
        CompletedCase{"NotFound", "HTTP/1.1 404 Not Found", "<html>missing</html>", "", false,
                      "Archivo desconocido"},
        CompletedCase{"ServerError", "HTTP/1.1 500 Internal Server Error", kNewBody, "", false,
                      "HTTP/1.1 500 Internal Server Error\r"},
        CompletedCase{"StatusLineWithoutACode", "HTTP/1.1 OK", kNewBody, "", false,
                      "No se encuentra la cabecera de archivo"},
        CompletedCase{"HeadShorterThanAStatusLine", "HTTP/1.1", kNewBody, "", false,
                      "No se encuentra la cabecera de archivo"},
        CompletedCase{"NoStatusLine", "", kNewBody, "", false,
                      "No se encuentra la cabecera de archivo"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Failures: the download returns false, promptly, and the file stays as it was.

constexpr std::size_t kCap = 700;

struct FailureCase {
  const char* name;
  void (*route)(Connection&);
  bool targetInMissingFolder = false;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class FailedRequest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRequest, LeavesTheTargetUntouched) {
  const FailureCase& row = GetParam();
  // The gzip row needs a body that is small compressed and large decoded.
  ASSERT_LT(readFile(dataFile("download-feed.xml.gz")).size(), kCap);
  ASSERT_GT(feedFixture().size(), kCap);
  Transfer::shared().setLimits(quickLimits(kCap));
  TestServer server(
      {{"/feed", [&](const ReceivedRequest&, Connection& connection) { row.route(connection); }}});
  std::string target =
      row.targetInMissingFolder ? (dir_ / "missing" / "feed.xml").string() : target_;

  auto start = Clock::now();
  EXPECT_FALSE(downloadFile(server.url("/feed"), target, "", ""));

  EXPECT_LT(Clock::now() - start, 5s);
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
  EXPECT_FALSE(Transfer::shared().stillExecuting());
}

INSTANTIATE_TEST_SUITE_P(
    Download, FailedRequest,
    ::testing::Values(
        FailureCase{"StallsBeforeAnswering", [](Connection& c) { c.hold(10s); }},
        FailureCase{"StallsInTheBody",
                    [](Connection& c) {
                      c.send("HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n<rss version=");
                      c.hold(10s);
                    }},
        FailureCase{"ClosesMidBody",
                    [](Connection& c) {
                      c.send("HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n" + kNewBody);
                    }},
        FailureCase{
            "AnnouncesAnOversizeBody",
            [](Connection& c) { c.send(reply("HTTP/1.1 200 OK", std::string(5000, 'x'))); }},
        FailureCase{"SendsAnOversizeBodyWithoutALength",
                    [](Connection& c) {
                      c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                             std::string(5000, 'x'));
                    }},
        FailureCase{"SendsAGzipBodyThatExpandsPastTheCap",
                    [](Connection& c) {
                      c.send(reply("HTTP/1.1 200 OK", readFile(dataFile("download-feed.xml.gz")),
                                   "Content-Encoding: gzip\r\n"));
                    }},
        FailureCase{
            "RedirectsForever",
            [](Connection& c) { c.send(reply("HTTP/1.1 302 Found", "", "Location: /feed\r\n")); }},
        FailureCase{"RedirectsToFtp",
                    [](Connection& c) {
                      c.send(reply("HTTP/1.1 302 Found", "", "Location: ftp://127.0.0.1/feed\r\n"));
                    }},
        FailureCase{"TargetFolderIsMissing",
                    [](Connection& c) { c.send(reply("HTTP/1.1 200 OK", kNewBody)); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, RefusedConnectionsAndOtherProtocolsFail) {
  std::string port = std::to_string(unusedPort());
  for (std::string address :
       {"http://127.0.0.1:" + port + "/feed", "ftp://127.0.0.1:" + port + "/feed"}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(downloadFile(address, target_, "", ""));
    EXPECT_EQ(readFile(target_), kStored);
  }
}

// ---------------------------------------------------------------------------
// Redirects, credentials and encodings.

TEST_F(DownloadTest, FollowsFiveRedirectsButNotSix) {
  std::map<std::string, Route> routes;
  routes["/hops/0"] = [](const ReceivedRequest&, Connection& c) {
    c.send(reply("HTTP/1.1 200 OK", kNewBody));
  };
  for (int hop = 1; hop <= 6; ++hop) {
    std::string next = "Location: /hops/" + std::to_string(hop - 1) + "\r\n";
    routes["/hops/" + std::to_string(hop)] = [next](const ReceivedRequest&, Connection& c) {
      c.send(reply("HTTP/1.1 301 Moved Permanently", "", next));
    };
  }
  TestServer server(routes);

  EXPECT_FALSE(downloadFile(server.url("/hops/6"), target_, "", ""));
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_TRUE(downloadFile(server.url("/hops/5"), target_, "", ""));
  EXPECT_EQ(readFile(target_), kNewBody);
}

// Answers with the feed only to the right Basic credentials.
Route privateFeed() {
  return [](const ReceivedRequest& request, Connection& c) {
    if (request.header("Authorization") == kGoodAuthorization) {
      c.send(reply("HTTP/1.1 200 OK", feedFixture()));
    } else {
      c.send(reply("HTTP/1.1 401 Unauthorized", "", "WWW-Authenticate: Basic realm=\"feeds\"\r\n"));
    }
  };
}

TEST_F(DownloadTest, AnswersABasicChallengeWithTheCredentials) {
  TestServer server({{"/private", privateFeed()}});
  struct {
    const char* user;
    const char* password;
    bool admitted;
  } const rows[] = {{"", "", false}, {"zoe", "wrong", false}, {"zoe", "s3cret", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.user) + ":" + row.password);
    writeFile(target_, kStored);
    EXPECT_TRUE(downloadFile(server.url("/private"), target_, row.user, row.password));
    EXPECT_EQ(readFile(target_), row.admitted ? feedFixture() : kStored);
    EXPECT_EQ(Transfer::shared().lastStatusText(), row.admitted ? "" : "No autorizado");
  }
}

TEST_F(DownloadTest, CredentialsFollowARedirectOnlyWithinTheSameServer) {
  // The other server asks for credentials too: they must still not be sent.
  TestServer other({{"/feed", privateFeed()}});
  std::string toOther = "Location: " + other.url("/feed") + "\r\n";
  TestServer server({{"/private", privateFeed()},
                     {"/moved",
                      [](const ReceivedRequest&, Connection& c) {
                        c.send(reply("HTTP/1.1 302 Found", "", "Location: /private\r\n"));
                      }},
                     {"/elsewhere", [toOther](const ReceivedRequest& request, Connection& c) {
                        if (request.header("Authorization") == kGoodAuthorization) {
                          c.send(reply("HTTP/1.1 302 Found", "", toOther));
                        } else {
                          c.send(reply("HTTP/1.1 401 Unauthorized", "",
                                       "WWW-Authenticate: Basic realm=\"feeds\"\r\n"));
                        }
                      }}});

  EXPECT_TRUE(downloadFile(server.url("/moved"), target_, "zoe", "s3cret"));
  EXPECT_EQ(readFile(target_), feedFixture());

  writeFile(target_, kStored);
  EXPECT_TRUE(downloadFile(server.url("/elsewhere"), target_, "zoe", "s3cret"));
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_EQ(Transfer::shared().lastStatusText(), "No autorizado");
  auto reached = other.received();
  ASSERT_FALSE(reached.empty());
  for (const ReceivedRequest& request : reached) {
    EXPECT_EQ(request.header("Authorization"), "") << request.head;
  }
}

TEST_F(DownloadTest, DecodesAGzipBody) {
  TestServer server({{"/feed", [](const ReceivedRequest&, Connection& c) {
                        c.send(reply("HTTP/1.1 200 OK", readFile(dataFile("download-feed.xml.gz")),
                                     "Content-Encoding: gzip\r\n"));
                      }}});
  EXPECT_TRUE(downloadFile(server.url("/feed"), target_, "", ""));
  EXPECT_EQ(readFile(target_), feedFixture());
}

// ---------------------------------------------------------------------------
// Waiting: the window gets its events, and a download started from there wins.

TEST_F(DownloadTest, LetsEventsRunWhileASlowResponseArrives) {
  // Silences longer than the pump interval: the wait must not sleep through them.
  TestServer server({{"/slow", [](const ReceivedRequest&, Connection& c) {
                        std::string feed = feedFixture();
                        c.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(feed.size()) +
                               "\r\n\r\n");
                        size_t piece = feed.size() / 3 + 1;
                        for (size_t at = 0; at < feed.size(); at += piece) {
                          c.hold(200ms);
                          if (!c.send(feed.substr(at, piece))) return;
                        }
                      }}});
  std::vector<Clock::time_point> calls;
  FunctionPump pump([&] { calls.push_back(Clock::now()); });
  setEventPump(&pump);

  auto start = Clock::now();
  EXPECT_TRUE(downloadFile(server.url("/slow"), target_, "", ""));
  auto end = Clock::now();

  EXPECT_EQ(readFile(target_), feedFixture());
  ASSERT_GE(calls.size(), 6u);
  calls.insert(calls.begin(), start);
  calls.push_back(end);
  Clock::duration longestGap{};
  for (size_t i = 1; i < calls.size(); ++i)
    longestGap = std::max(longestGap, calls[i] - calls[i - 1]);
  // 50 ms is the aim; the rest is slack for a busy machine.
  EXPECT_LT(longestGap, 150ms);
}

TEST_F(DownloadTest, ADownloadStartedWhileWaitingCancelsTheRunningOne) {
  TestServer server({{"/endless",
                      [](const ReceivedRequest&, Connection& c) {
                        c.send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n<rss");
                        c.hold(10s);
                      }},
                     {"/feed", [](const ReceivedRequest&, Connection& c) {
                        c.send(reply("HTTP/1.1 200 OK", kNewBody));
                      }}});
  std::string secondTarget = (dir_ / "second.xml").string();
  bool started = false;
  bool secondResult = false;
  FunctionPump pump([&] {
    if (started || server.received().empty()) return;
    started = true;
    secondResult = downloadFile(server.url("/feed"), secondTarget, "", "");
  });
  setEventPump(&pump);

  auto start = Clock::now();
  EXPECT_FALSE(downloadFile(server.url("/endless"), target_, "", ""));

  EXPECT_LT(Clock::now() - start, 3s);
  EXPECT_TRUE(started);
  EXPECT_TRUE(secondResult);
  EXPECT_EQ(readFile(secondTarget), kNewBody);
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_FALSE(Transfer::shared().stillExecuting());
  // The transfer is fit for the next download.
  setEventPump(nullptr);
  EXPECT_TRUE(downloadFile(server.url("/feed"), target_, "", ""));
  EXPECT_EQ(readFile(target_), kNewBody);
}

// ---------------------------------------------------------------------------
// fetchDocument

TEST_F(DownloadTest, FileAddressesAreReadWithoutATransfer) {
  std::string fixture = dataFile("download-feed.xml").string();
  std::string empty = (dir_ / "empty.xml").string();
  writeFile(empty, "");
  struct {
    std::string address;
    Failure failure;
  } const rows[] = {{"file://" + fixture, Failure::none},
                    {"FILE://" + fixture, Failure::none},
                    {"File://" + fixture, Failure::none},
                    {"file://" + (dir_ / "absent.xml").string(), Failure::missingFile},
                    {"file://" + empty, Failure::empty}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.address);
    FetchedDocument fetched = fetchDocument(row.address, "", "");
    EXPECT_EQ(fetched.status.failure(), row.failure);
    EXPECT_EQ(fetched.bytes, row.failure == Failure::none ? feedFixture() : "");
    EXPECT_EQ(readFile(target_), kStored);
  }
}

TEST_F(DownloadTest, FetchDocumentGivesTheBodyOrTheReason) {
  TestServer server(
      {{"/feed", [](const ReceivedRequest&,
                    Connection& c) { c.send(reply("HTTP/1.1 200 OK", feedFixture())); }},
       {"/empty",
        [](const ReceivedRequest&, Connection& c) { c.send(reply("HTTP/1.1 200 OK", "")); }}});
  FetchedDocument fetched = fetchDocument(server.url("/feed"), "", "");
  EXPECT_TRUE(fetched.status.isOk());
  EXPECT_EQ(fetched.bytes, feedFixture());

  fetched = fetchDocument(server.url("/missing"), "", "");
  EXPECT_EQ(fetched.status, Status(Failure::httpStatus, 404));
  EXPECT_EQ(fetched.bytes, "");
  EXPECT_EQ(fetchDocument(server.url("/empty"), "", "").status.failure(), Failure::empty);

  std::string refused = "http://127.0.0.1:" + std::to_string(unusedPort()) + "/feed";
  EXPECT_EQ(fetchDocument(refused, "", "").status.failure(), Failure::refused);
  EXPECT_EQ(readFile(target_), kStored);
}

}  // namespace
}  // namespace zp
