// HTTPS downloads check the server's certificate: a server whose certificate
// no trusted authority signed gets nothing from us and gives us nothing.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "retrieval/Download.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

bool accepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

// openssl's own test server on 127.0.0.1 with a self-signed certificate,
// serving the files of a folder.
class SelfSignedServer {
 public:
  explicit SelfSignedServer(const test::TempDir& dir) : port_(freePort()) {
    std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(1);
      std::string accept = "127.0.0.1:" + std::to_string(port_);
      execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert",
             cert.c_str(), "-key", key.c_str(), "-WWW", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200 && !accepts(port_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~SelfSignedServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0 && accepts(port_); }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

TEST(Https, AnUntrustedCertificateFailsTheDownload) {
  test::TempDir dir;
  test::writeFile(dir / "feed.xml", "<rss><channel><title>T</title></channel></rss>");
  SelfSignedServer server(dir);
  ASSERT_TRUE(server.running()) << "openssl s_server did not start";
  std::string target = (dir / "target.xml").string();
  test::writeFile(target, "old");
  EXPECT_FALSE(downloadFile(server.url("/feed.xml"), target, "me", "secret"));
  EXPECT_EQ(test::readFile(target), "old");
  EXPECT_EQ(fetchDocument(server.url("/feed.xml"), "", "").status.failure(), Failure::certificate);
}

}  // namespace
}  // namespace zp
