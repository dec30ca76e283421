// HTTPS downloads check the server's certificate: a server whose certificate
// no trusted authority signed gets nothing from us and gives us nothing; the
// same server is reached once its certificate is trusted.
#include <gtest/gtest.h>

#include "retrieval/Download.h"
#include "retrieval/Transfer.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

const std::string kFeed = "<rss><channel><title>T</title></channel></rss>";

class Https : public ::testing::Test {
 protected:
  void SetUp() override {
    server.serve("/feed.xml", kFeed);
    test::writeFile(target, "old");
  }
  void TearDown() override { Transfer::shared().setLimits(TransferLimits{}); }

  // A certificate for 127.0.0.1 that signs itself.
  const std::string certificate = test::dataFile("tls/self-signed-127.0.0.1.crt").string();
  test::FeedServer server{
      test::TlsFiles{certificate, test::dataFile("tls/self-signed-127.0.0.1.key").string()}};
  test::TempDir dir;
  std::string target = (dir / "target.xml").string();
};

TEST_F(Https, AnUntrustedCertificateFailsTheDownload) {
  EXPECT_FALSE(downloadFile(server.url("/feed.xml"), target, "me", "secret"));
  EXPECT_EQ(test::readFile(target), "old");
  EXPECT_EQ(fetchDocument(server.url("/feed.xml"), "", "").status.failure(), Failure::certificate);
  EXPECT_TRUE(server.requests().empty());  // not even the request got through
}

TEST_F(Https, TheSameServerIsReachedWhenItsCertificateIsTrusted) {
  TransferLimits limits;
  limits.caFile = certificate;
  Transfer::shared().setLimits(limits);
  EXPECT_TRUE(downloadFile(server.url("/feed.xml"), target, "", ""));
  EXPECT_EQ(test::readFile(target), kFeed);
  EXPECT_EQ(server.requestCount("/feed.xml"), 1);
}

}  // namespace
}  // namespace zp
