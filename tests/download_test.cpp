/*
 * Exercises the transfer layer in two ways: through fetchResponse, wrapped by a test helper that
 * stores a 200 or 206 body the way a channel's first fetch does, and through fetchDocument, which
 * returns the bytes together with a Status and the reply's caching headers. RawHttpServer sends
 * hand-written bytes, so the tests can produce broken heads, stalls, oversize bodies and early
 * closes, while FeedServer serves ready-made replies and records every request it receives. Every
 * test starts with the target holding kStored and compares the target afterwards, so any failure
 * that touched the file shows up. Stalling replies run under shortened limits so that each one
 * ends within a few seconds.
 */
#include "retrieval/Download.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/FileHelpers.h"
#include "support/FeedServer.h"
#include "support/RawHttpServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using namespace std::chrono_literals;
using test::dataFile;
using test::FeedServer;
using test::RawConnection;
using test::RawHttpServer;
using test::rawReply;
using test::readFile;
using test::ReceivedRequest;
using test::Reply;
using test::TempDir;
using test::writeFile;

// ---------------------------------------------------------------------------

// What the target holds before each download: longer than any new body below,
// so a replacement that keeps a tail of the old file shows.
const std::string kStored =
    "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Guardado</title>"
    "<item><title>Noticia guardada</title><link>http://example.org/guardada</link>"
    "<description>Texto de una noticia que ya estaba en el disco.</description></item>"
    "</channel></rss>\n";
// Deliberately shorter than kStored, so a write that only overwrote the start of the file would
// leave kStored's tail behind and the comparison would fail.
const std::string kNewBody = "<rss version=\"2.0\"><channel><title>Nuevo</title></channel></rss>";
// "zoe:s3cret" in Base64.
constexpr const char* kGoodAuthorization = "Basic em9lOnMzY3JldA==";

// Reads the file again on every call, so each comparison uses the fixture's exact bytes.
std::string feedFixture() { return readFile(dataFile("download-feed.xml")); }

// Limits short enough for stalls to end within a test. libcurl averages the
// speed over several seconds, so a stall is caught fast only with a limit well
// above the few bytes a stalling reply sends.
TransferLimits quickLimits(std::size_t maxBody) {
  // For example, the stalling body reply sends 13 bytes and then nothing; that is far below 100
  // bytes per second, so the transfer is cut after about one second. The three-second total is the
  // last bound for any reply that still keeps going.
  TransferLimits limits;
  limits.connectTimeout = 2s;
  limits.lowSpeedBytesPerSecond = 100;
  limits.lowSpeedTime = 1s;
  limits.totalTimeout = 3s;
  limits.maxBodyBytes = maxBody;
  return limits;
}

class DownloadTest : public ::testing::Test {
 protected:
  // Runs before every test, so each case compares against the same known old content.
  void SetUp() override { writeFile(target_, kStored); }
  // One GET as a channel's first fetch stores it: a 200 or 206 body replaces
  // the target whole, any other answer leaves it alone. True when the
  // request completed, whatever its status.
  bool downloadFile(std::string_view address, const std::string& target, std::string_view user,
                    std::string_view password) {
    TransferResponse response = fetchResponse(address, user, password, {}, limits_);
    // The status text is kept even when the answer is not a success; the tests check it against
    // the localized texts.
    statusText_ = response.statusText;
    // A transfer that never completed leaves the target alone and counts as a failure.
    if (!response.completed) return false;
    // A completed answer with any other status returns true without writing; a 404, for example,
    // gives true and "Archivo desconocido".
    if (response.status != 200 && response.status != 206) return true;
    // The whole body replaces the file in one atomic write; a target in a folder that does not
    // exist makes this fail, so the helper returns false.
    return writeFileAtomically(target, response.body).isOk();
  }

  // These are default limits unless a test replaces them, as FailedRequest does with quickLimits.
  TransferLimits limits_;
  std::string statusText_;  // of the last completed answer that was no success

  TempDir dir_;
  // dir_ is declared above target_, so it is already constructed when this initializer reads it;
  // members are initialized in declaration order.
  std::string target_ = (dir_ / "feed.xml").string();
};

// ---------------------------------------------------------------------------
// Requests that complete: 200 and 206 replace the file, any other status
// leaves it alone.

struct CompletedCase {
  const char* name;
  // An empty status line makes rawReply send the body with no head at all.
  const char* statusLine;  // "" for a reply without a head
  std::string body;
  std::string extraHeaders;
  bool replaces;
  // Empty for a success; a code the program knows gets its text, an unknown one such as 500 gets
  // the raw status line back, and a missing or malformed head gets the header-missing text.
  const char* statusText;
};

// Lets gtest print the row's name in failure messages instead of a byte dump of the struct.
void PrintTo(const CompletedCase& row, std::ostream* out) { *out << row.name; }

class CompletedRequest : public DownloadTest,
                         public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(CompletedRequest, StoresOnlySuccessfulBodies) {
  const CompletedCase& row = GetParam();
  RawHttpServer server({{"/feed", [&](const ReceivedRequest&, RawConnection& connection) {
                           connection.send(rawReply(row.statusLine, row.body, row.extraHeaders));
                         }}});

  // Every row here completes, even the ones with a broken head, so the helper always returns true;
  // only the file content tells the rows apart.
  EXPECT_TRUE(downloadFile(server.url("/feed"), target_, "", ""));

  EXPECT_EQ(readFile(target_), row.replaces ? row.body : kStored);
  EXPECT_EQ(statusText_, row.statusText);
  ASSERT_EQ(server.received().size(), 1u);
  // String-literal concatenation means ZP_VERSION must expand to a string literal.
  EXPECT_EQ(server.received()[0].header("User-Agent"), "Zorvik Pelrin/" ZP_VERSION);
}

// The 206 row sends a Content-Range that covers the whole body: for an N-byte body it reads "bytes
// 0-(N-1)/N".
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
                      "HTTP/1.1 500 Internal Server Error"},
        CompletedCase{"StatusLineWithoutACode", "HTTP/1.1 OK", kNewBody, "", false,
                      "No se encuentra la cabecera de archivo"},
        CompletedCase{"HeadShorterThanAStatusLine", "HTTP/1.1", kNewBody, "", false,
                      "No se encuentra la cabecera de archivo"},
        CompletedCase{"NoStatusLine", "", kNewBody, "", false,
                      "No se encuentra la cabecera de archivo"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Failures: the download returns false and the file stays as it was. A stall
// ends through the transfer's own limits, short ones here.

constexpr std::size_t kCap = 700;

struct FailureCase {
  const char* name;
  // Writes the raw reply bytes for one row directly to the connection.
  void (*route)(RawConnection&);
  // When true, the download is aimed at a file in a folder that does not exist, while target_
  // itself is left alone.
  bool targetInMissingFolder = false;
};

void PrintTo(const FailureCase& row, std::ostream* out) { *out << row.name; }

class FailedRequest : public DownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedRequest, LeavesTheTargetUntouched) {
  const FailureCase& row = GetParam();
  // The gzip row needs a body that is small compressed and large decoded.
  ASSERT_LT(readFile(dataFile("download-feed.xml.gz")).size(), kCap);
  ASSERT_GT(feedFixture().size(), kCap);
  limits_ = quickLimits(kCap);
  RawHttpServer server({{"/feed", [&](const ReceivedRequest&, RawConnection& connection) {
                           row.route(connection);
                         }}});
  std::string target =
      row.targetInMissingFolder ? (dir_ / "missing" / "feed.xml").string() : target_;

  // Every row must fail, whether by a stall, a size limit, the redirect rules or a write that
  // cannot be done.
  EXPECT_FALSE(downloadFile(server.url("/feed"), target, "", ""));

  // target_ is checked even for the missing-folder row, and that row must not create the folder
  // either.
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Download, FailedRequest,
    ::testing::Values(
        FailureCase{"StallsBeforeAnswering", [](RawConnection& c) { c.stallUntilClientLeaves(); }},
        FailureCase{"StallsInTheBody",
                    [](RawConnection& c) {
                      // The head announces 600 bytes but only 13 arrive, then the stall; the
                      // low-speed limit from quickLimits ends the transfer.
                      c.send("HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n<rss version=");
                      c.stallUntilClientLeaves();
                    }},
        FailureCase{"ClosesMidBody",
                    [](RawConnection& c) {
                      // Fewer than the announced 600 bytes arrive before the server closes, so the
                      // transfer is incomplete.
                      c.send("HTTP/1.1 200 OK\r\nContent-Length: 600\r\n\r\n" + kNewBody);
                    }},
        FailureCase{
            "AnnouncesAnOversizeBody",
            [](RawConnection& c) { c.send(rawReply("HTTP/1.1 200 OK", std::string(5000, 'x'))); }},
        FailureCase{"SendsAnOversizeBodyWithoutALength",
                    [](RawConnection& c) {
                      // With no length, the body ends only when the connection closes, so the cap
                      // has to be enforced while bytes are still arriving.
                      c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                             std::string(5000, 'x'));
                    }},
        FailureCase{"SendsAGzipBodyThatExpandsPastTheCap",
                    [](RawConnection& c) {
                      c.send(rawReply("HTTP/1.1 200 OK", readFile(dataFile("download-feed.xml.gz")),
                                      "Content-Encoding: gzip\r\n"));
                    }},
        FailureCase{"RedirectsForever",
                    [](RawConnection& c) {
                      // The redirect points back to the same path, so it never ends; the
                      // transfer's redirect limit (five, as a later test shows) stops it.
                      c.send(rawReply("HTTP/1.1 302 Found", "", "Location: /feed\r\n"));
                    }},
        FailureCase{"RedirectsToFtp",
                    [](RawConnection& c) {
                      // A redirect to another protocol must not be followed.
                      c.send(
                          rawReply("HTTP/1.1 302 Found", "", "Location: ftp://127.0.0.1/feed\r\n"));
                    }},
        FailureCase{"TargetFolderIsMissing",
                    [](RawConnection& c) { c.send(rawReply("HTTP/1.1 200 OK", kNewBody)); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, RefusedConnectionsAndOtherProtocolsFail) {
  // Nothing listens on a free port, so the http address is refused; the ftp address fails as a
  // protocol the download does not support.
  std::string port = std::to_string(test::freePort());
  for (std::string address :
       {"http://127.0.0.1:" + port + "/feed", "ftp://127.0.0.1:" + port + "/feed"}) {
    SCOPED_TRACE(address);
    EXPECT_FALSE(downloadFile(address, target_, "", ""));
    EXPECT_EQ(readFile(target_), kStored);
  }
}

// ---------------------------------------------------------------------------
// Redirects, credentials and encodings.

Reply redirectTo(const std::string& location, int status = 302) {
  Reply reply;
  reply.status = status;
  reply.headers = {{"Location", location}};
  return reply;
}

TEST_F(DownloadTest, FollowsFiveRedirectsButNotSix) {
  FeedServer server;
  server.serve("/hops/0", kNewBody);
  // Each hop redirects to the one below it, so /hops/6 takes six redirects to reach the body and
  // /hops/5 takes five.
  for (int hop = 1; hop <= 6; ++hop)
    server.serve("/hops/" + std::to_string(hop),
                 redirectTo("/hops/" + std::to_string(hop - 1), 301));

  EXPECT_FALSE(downloadFile(server.url("/hops/6"), target_, "", ""));
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_TRUE(downloadFile(server.url("/hops/5"), target_, "", ""));
  EXPECT_EQ(readFile(target_), kNewBody);
}

// Answers with the feed only to the right Basic credentials; with them, to
// `admitted` in place of the feed when that is given.
FeedServer::Handler privateFeed(std::function<void(httplib::Response&)> admitted = {}) {
  return [admitted](const httplib::Request& request, httplib::Response& response) {
    // A 401 with a Basic challenge is what leads the client to send the credentials it was given.
    if (request.get_header_value("Authorization") != kGoodAuthorization) {
      response.status = 401;
      response.set_header("WWW-Authenticate", "Basic realm=\"feeds\"");
    } else if (admitted) {
      admitted(response);
    } else {
      response.set_content(feedFixture(), "application/rss+xml");
    }
  };
}

TEST_F(DownloadTest, AnswersABasicChallengeWithTheCredentials) {
  FeedServer server;
  server.handle("/private", privateFeed());
  struct {
    const char* user;
    const char* password;
    bool admitted;
  } const rows[] = {{"", "", false}, {"zoe", "wrong", false}, {"zoe", "s3cret", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.user) + ":" + row.password);
    // Resets the target so each row starts from kStored, whatever the row before it wrote.
    writeFile(target_, kStored);
    EXPECT_TRUE(downloadFile(server.url("/private"), target_, row.user, row.password));
    EXPECT_EQ(readFile(target_), row.admitted ? feedFixture() : kStored);
    EXPECT_EQ(statusText_, row.admitted ? "" : "No autorizado");
  }
}

TEST_F(DownloadTest, CredentialsFollowARedirectOnlyWithinTheSameServer) {
  // The other server asks for credentials too: they must still not be sent.
  FeedServer other;
  other.handle("/feed", privateFeed());
  FeedServer server;
  server.handle("/private", privateFeed());
  server.serve("/moved", redirectTo("/private"));
  // The redirect to the other server is sent only to a request that already carries the right
  // credentials.
  server.handle("/elsewhere", privateFeed([&](httplib::Response& response) {
                  response.status = 302;
                  response.set_header("Location", other.url("/feed"));
                }));

  EXPECT_TRUE(downloadFile(server.url("/moved"), target_, "zoe", "s3cret"));
  EXPECT_EQ(readFile(target_), feedFixture());

  writeFile(target_, kStored);
  EXPECT_TRUE(downloadFile(server.url("/elsewhere"), target_, "zoe", "s3cret"));
  EXPECT_EQ(readFile(target_), kStored);
  EXPECT_EQ(statusText_, "No autorizado");
  auto reached = other.requests();
  // A non-empty list proves the redirect was actually followed, so the empty Authorization check
  // below actually tested something.
  ASSERT_FALSE(reached.empty());
  for (const test::RecordedRequest& request : reached)
    EXPECT_EQ(request.header("Authorization"), "") << request.path;
}

TEST_F(DownloadTest, DecodesAGzipBody) {
  FeedServer server;
  Reply gzipped;
  gzipped.body = readFile(dataFile("download-feed.xml.gz"));
  gzipped.headers = {{"Content-Encoding", "gzip"}};
  server.serve("/feed", gzipped);
  EXPECT_TRUE(downloadFile(server.url("/feed"), target_, "", ""));
  // The stored file holds the decoded feed, not the gzip bytes.
  EXPECT_EQ(readFile(target_), feedFixture());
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
    // fetchDocument only reads; it never writes the target.
    EXPECT_EQ(readFile(target_), kStored);
  }
}

// The total time holds a transfer that never stalls: bytes keep coming,
// faster than the low-speed limit asks, for longer than the total time.
TEST_F(DownloadTest, ADripThatNeverStallsEndsAtTheTotalTime) {
  TransferLimits limits;
  // Spaces arriving every 20 ms come to about 50 bytes per second, which never drops below the 1
  // byte per second low-speed limit, so only the one-second total can end the transfer.
  limits.lowSpeedBytesPerSecond = 1;
  limits.lowSpeedTime = 5s;
  limits.totalTimeout = 1s;
  limits_ = limits;
  RawHttpServer server({{"/feed", [](const ReceivedRequest&, RawConnection& c) {
                           // send returns false once the client has gone, which ends the loop and
                           // lets the server thread finish.
                           if (!c.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<rss>")) return;
                           while (c.send(" ")) std::this_thread::sleep_for(20ms);
                         }}});
  EXPECT_EQ(fetchDocument(server.url("/feed"), "", "", {}, limits_).status.failure(),
            Failure::timedOut);
}

TEST_F(DownloadTest, FetchDocumentGivesTheBodyOrTheReason) {
  FeedServer server;
  server.serve("/feed", feedFixture());
  server.serve("/empty", "");
  FetchedDocument fetched = fetchDocument(server.url("/feed"), "", "");
  EXPECT_TRUE(fetched.status.isOk());
  EXPECT_EQ(fetched.bytes, feedFixture());

  fetched = fetchDocument(server.url("/missing"), "", "");
  // A completed non-success answer carries its status code in the Status and gives no bytes.
  EXPECT_EQ(fetched.status, Status(Failure::httpStatus, 404));
  EXPECT_EQ(fetched.bytes, "");
  EXPECT_EQ(fetchDocument(server.url("/empty"), "", "").status.failure(), Failure::empty);

  std::string refused = "http://127.0.0.1:" + std::to_string(test::freePort()) + "/feed";
  EXPECT_EQ(fetchDocument(refused, "", "").status.failure(), Failure::refused);
  EXPECT_EQ(readFile(target_), kStored);
}

TEST_F(DownloadTest, FetchGivesWhenToAskAgain) {
  FeedServer server;
  server.handle("/feed", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Cache-Control", "public");
    // The two Cache-Control headers reach the result joined with ", ".
    response.set_header("Cache-Control", "max-age=600");
    response.set_content(feedFixture(), "application/rss+xml");
  });
  server.handle("/busy", [](const httplib::Request&, httplib::Response& response) {
    response.status = 503;
    // Retry-After is kept even though the fetch failed with 503.
    response.set_header("Retry-After", "120");
  });
  const FetchedDocument fresh = fetchDocument(server.url("/feed"), "", "");
  EXPECT_TRUE(fresh.status.isOk());
  EXPECT_EQ(fresh.cacheControl, "public, max-age=600");
  EXPECT_EQ(fresh.retryAfter, "");
  const FetchedDocument busy = fetchDocument(server.url("/busy"), "", "");
  EXPECT_EQ(busy.status, Status(Failure::httpStatus, 503));
  EXPECT_EQ(busy.retryAfter, "120");
  EXPECT_EQ(busy.cacheControl, "");
}

TEST_F(DownloadTest, AConditionalFetchOfACurrentCopyBringsNoBody) {
  FeedServer server;
  test::Reply reply;
  reply.body = feedFixture();
  reply.etag = "\"v1\"";
  reply.lastModified = "Mon, 14 Dec 2026 10:00:00 GMT";
  server.serve("/feed", reply);
  FetchedDocument first = fetchDocument(server.url("/feed"), "", "");
  ASSERT_TRUE(first.status.isOk());
  EXPECT_EQ(first.validators.etag, "\"v1\"");
  EXPECT_EQ(first.validators.lastModified, "Mon, 14 Dec 2026 10:00:00 GMT");
  // The first fetch has no validators, so it sends no conditional headers.
  EXPECT_EQ(server.requests().back().header("If-None-Match"), "");

  FetchedDocument again = fetchDocument(server.url("/feed"), "", "", first.validators);
  EXPECT_TRUE(again.status.isOk());
  // An answer meaning "not modified" counts as success but brings no bytes.
  EXPECT_TRUE(again.notModified);
  EXPECT_EQ(again.bytes, "");
  EXPECT_EQ(server.requests().back().header("If-None-Match"), "\"v1\"");
  EXPECT_EQ(server.requests().back().header("If-Modified-Since"), "Mon, 14 Dec 2026 10:00:00 GMT");

  // The first fetch's etag no longer matches the one the server now serves, so the full body comes
  // back.
  reply.etag = "\"v2\"";  // the feed changed
  server.serve("/feed", reply);
  FetchedDocument changed = fetchDocument(server.url("/feed"), "", "", first.validators);
  EXPECT_FALSE(changed.notModified);
  EXPECT_EQ(changed.bytes, feedFixture());
}

}  // namespace
}  // namespace zp
