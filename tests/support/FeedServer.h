#pragma once
// The tests' HTTP server on 127.0.0.1 (HTTPS with a certificate and key): it
// serves what the test sets per path, records every request with its headers,
// and can hold answers back until the test releases them. Every answer closes
// its connection, so no idle keep-alive connection delays the shutdown.
//
// For replies no ordinary server sends (no status line, a stall, a body cut
// short) see RawHttpServer.h.
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace zp::test {

// One request as the server received it.
struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;  // names compare without regard to case

  // The value of a header, empty when the request has none.
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

// What a path answers.
struct Reply {
  std::string body;
  std::string contentType = "application/rss+xml";
  int status = 200;
  httplib::Headers headers;  // extra response headers
  // Validators for conditional requests. When set they are sent as ETag and
  // Last-Modified, and a request whose If-None-Match names the ETag (or, without
  // If-None-Match, whose If-Modified-Since is not older than Last-Modified)
  // gets 304 Not Modified without a body.
  std::string etag;
  std::string lastModified;  // an HTTP date
};

// The certificate and private key (PEM files) of an HTTPS server.
struct TlsFiles {
  std::string certificate;
  std::string key;
};

class FeedServer {
 public:
  // Special answers: runs in place of a Reply on the server's thread.
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  FeedServer() : FeedServer(std::make_unique<httplib::Server>(), "http") {}
  explicit FeedServer(const TlsFiles& tls)
      : FeedServer(std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.key.c_str()),
                   "https") {}

  ~FeedServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();  // held and delayed answers go out now
    server_->stop();
    thread_.join();
  }

  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  // path answers 200 with body.
  void serve(const std::string& path, const std::string& body,
             const std::string& contentType = "application/rss+xml") {
    Reply reply;
    reply.body = body;
    reply.contentType = contentType;
    serve(path, std::move(reply));
  }
  void serve(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
    handlers_.erase(path);
  }
  // path answers through handler: auth challenges and the like.
  void handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
  }

  // Every answer (or those of one path) waits this long first.
  void setDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    delay_ = delay;
  }
  void setDelay(const std::string& path, std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    pathDelays_[path] = delay;
  }

  // Answers to path (to every path with holdAll) wait until release(). The
  // request is recorded before the wait, so a test that sees it knows the
  // client is waiting.
  void hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
  }
  void holdAll() {
    std::lock_guard lock(mutex_);
    holdAll_ = true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_.clear();
      holdAll_ = false;
    }
    changed_.notify_all();
  }

  // Called on the server's thread for every request as it arrives, before any
  // hold or delay.
  void onRequest(std::function<void(const RecordedRequest&)> callback) {
    std::lock_guard lock(mutex_);
    onRequest_ = std::move(callback);
  }

  // Every request so far, in order of arrival.
  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // How many requests asked for path.
  int requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const RecordedRequest& request : requests_) count += request.path == path;
    return count;
  }
  // The paths asked for since the last call.
  std::vector<std::string> takeRequests() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> paths;
    for (size_t i = taken_; i < requests_.size(); ++i) paths.push_back(requests_[i].path);
    taken_ = requests_.size();
    return paths;
  }
  // For a test whose own thread is free while the client runs elsewhere:
  // waits until path has been asked for; false when that has not happened
  // within limit (a failure, not a measurement).
  bool waitForRequest(const std::string& path,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return waitForRequests(path, 1, limit);
  }
  // The same, until path has been asked for count times in all.
  bool waitForRequests(const std::string& path, int count,
                       std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] {
      int seen = 0;
      for (const RecordedRequest& request : requests_) seen += request.path == path;
      return seen >= count;
    });
  }

 private:
  FeedServer(std::unique_ptr<httplib::Server> server, std::string scheme)
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    bypassProxies();
    if (!server_->is_valid()) throw std::runtime_error("test server: unusable certificate or key");
    // One request per connection: every answer says "Connection: close".
    server_->set_keep_alive_max_count(1);
    server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      answer(request, response);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server cannot listen on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only ends a server that has started listening.
    while (!server_->is_running()) std::this_thread::yield();
  }

  void answer(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded{request.method, request.path, request.headers};
    std::unique_lock lock(mutex_);
    requests_.push_back(recorded);
    auto callback = onRequest_;
    changed_.notify_all();
    if (callback) {
      lock.unlock();
      callback(recorded);
      lock.lock();
    }
    changed_.wait(lock, [&] { return stopping_ || (!holdAll_ && !held_.count(request.path)); });
    auto delay = pathDelays_.count(request.path) ? pathDelays_[request.path] : delay_;
    changed_.wait_for(lock, delay, [&] { return stopping_; });

    if (auto handler = handlers_.find(request.path); handler != handlers_.end()) {
      Handler run = handler->second;
      lock.unlock();
      run(request, response);
      return;
    }
    auto found = replies_.find(request.path);
    if (found == replies_.end()) {
      response.status = 404;
      return;
    }
    const Reply reply = found->second;
    lock.unlock();
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (!reply.etag.empty()) response.set_header("ETag", reply.etag);
    if (!reply.lastModified.empty()) response.set_header("Last-Modified", reply.lastModified);
    if (notModified(request, reply)) {
      response.status = 304;
      return;
    }
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType);
  }

  static bool notModified(const httplib::Request& request, const Reply& reply) {
    if (request.has_header("If-None-Match")) {
      if (reply.etag.empty()) return false;
      const std::string tags = request.get_header_value("If-None-Match");
      return tags == "*" || tags.find(reply.etag) != std::string::npos;
    }
    if (request.has_header("If-Modified-Since") && !reply.lastModified.empty()) {
      time_t since = curl_getdate(request.get_header_value("If-Modified-Since").c_str(), nullptr);
      time_t modified = curl_getdate(reply.lastModified.c_str(), nullptr);
      return since != -1 && modified != -1 && modified <= since;
    }
    return false;
  }

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::string, Reply> replies_;
  std::map<std::string, Handler> handlers_;
  std::chrono::milliseconds delay_{0};
  std::map<std::string, std::chrono::milliseconds> pathDelays_;
  std::set<std::string> held_;
  bool holdAll_ = false;
  std::function<void(const RecordedRequest&)> onRequest_;
  std::vector<RecordedRequest> requests_;
  size_t taken_ = 0;
};

// An RSS 2.0 feed of `items` news titled and linked after `title`.
inline std::string numberedFeed(const std::string& title, int items) {
  std::string out = "<rss version='2.0'><channel><title>" + title + "</title>";
  for (int i = 1; i <= items; ++i)
    out += "<item><title>" + title + std::to_string(i) + "</title><link>http://n/" + title +
           std::to_string(i) + "</link></item>";
  return out + "</channel></rss>";
}

}  // namespace zp::test
