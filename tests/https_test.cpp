// HTTPS downloads check the server's certificate: a server whose certificate
// no trusted authority signed gets nothing from us and gives us nothing; the
// same server is reached once its certificate is trusted.
#include <gtest/gtest.h>

#include "retrieval/Download.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

const std::string kFeed = "<rss><channel><title>T</title></channel></rss>";

class Https : public ::testing::Test {
 protected:
  void SetUp() override { server.serve("/feed.xml", kFeed); }

  // A certificate for 127.0.0.1 that signs itself.
  const std::string certificate = test::dataFile("tls/self-signed-127.0.0.1.crt").string();
  test::FeedServer server{
      test::TlsFiles{certificate, test::dataFile("tls/self-signed-127.0.0.1.key").string()}};
};

TEST_F(Https, AnUntrustedCertificateFailsTheDownload) {
  FetchedDocument fetched = fetchDocument(server.url("/feed.xml"), "me", "secret");
  EXPECT_EQ(fetched.status.failure(), Failure::certificate);
  EXPECT_EQ(fetched.bytes, "");
  EXPECT_TRUE(server.requests().empty());  // not even the request got through
}

TEST_F(Https, TheSameServerIsReachedWhenItsCertificateIsTrusted) {
  TransferLimits limits;
  limits.caFile = certificate;
  FetchedDocument fetched = fetchDocument(server.url("/feed.xml"), "", "", {}, limits);
  EXPECT_TRUE(fetched.status.isOk());
  EXPECT_EQ(fetched.bytes, kFeed);
  EXPECT_EQ(server.requestCount("/feed.xml"), 1);
}

}  // namespace
}  // namespace zp
