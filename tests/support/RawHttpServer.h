#pragma once
// A small HTTP server on 127.0.0.1 for replies no ordinary server sends (no
// status line, a body cut short, a stall): every route writes its raw reply
// bytes itself. One thread per connection; one request per connection. For
// ordinary answers use FeedServer.h.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/TestSupport.h"

namespace zp::test {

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
class RawConnection {
 public:
  RawConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}

  // False once the client has gone.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Keeps the connection open and silent until the client hangs up or the
  // server stops.
  void stallUntilClientLeaves() {
    while (!stopping_) {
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

using RawRoute = std::function<void(const ReceivedRequest&, RawConnection&)>;

// A whole reply; an empty status line gives a reply without any head.
inline std::string rawReply(std::string_view statusLine, std::string_view body = {},
                            std::string_view extraHeaders = {}) {
  if (statusLine.empty()) return std::string(body);
  return std::string(statusLine) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n" + std::string(body);
}

class RawHttpServer {
 public:
  explicit RawHttpServer(std::map<std::string, RawRoute> routes) : routes_(std::move(routes)) {
    bypassProxies();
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

  ~RawHttpServer() {
    stopping_ = true;
    acceptThread_.join();
    for (std::thread& thread : connections_) thread.join();
    ::close(listenFd_);
  }

  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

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
    while (head.find("\r\n\r\n") == std::string::npos && !stopping_) {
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
    RawConnection connection(fd, stopping_);
    auto route = routes_.find(request.path);
    if (route != routes_.end()) {
      route->second(request, connection);
    } else {
      connection.send(rawReply("HTTP/1.1 404 Not Found"));
    }
    ::close(fd);
  }

  std::map<std::string, RawRoute> routes_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  std::vector<std::thread> connections_;  // touched by the accept thread only
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace zp::test
