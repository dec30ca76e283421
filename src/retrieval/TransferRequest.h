#pragma once
// One HTTP GET on a libcurl easy handle: its settings, what arrives, and the
// outcome. Transfer runs one at a time for the window's load cycle; a
// libcurl multi handle may run several (the refresh of many channels).
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/Status.h"

namespace zp {

// Bounds of one request. The defaults are the program's; tests shorten them.
struct TransferLimits {
  std::chrono::milliseconds connectTimeout{15'000};
  // A request is abandoned once fewer than lowSpeedBytesPerSecond arrive
  // during lowSpeedTime (whole seconds, as libcurl measures it).
  long lowSpeedBytesPerSecond = 1;
  std::chrono::seconds lowSpeedTime{30};
  std::chrono::milliseconds totalTimeout{120'000};
  // A larger body, as announced or as received after decoding, fails the
  // request.
  std::size_t maxBodyBytes = 32 * 1024 * 1024;
  // A PEM file of certificates to trust in place of the system's bundle file;
  // empty keeps it. Only tests set it, to trust a server of their own.
  std::string caFile;
};

// The outcome of fetch().
struct TransferResponse {
  // True when a response arrived in full, whatever its status; false on any
  // failure: no connection, time-out, oversize body, connection closed early,
  // redirect refused, cancelled.
  bool completed = false;
  // The final response's status code; 0 when it had no status line.
  long status = 0;
  // The decoded body when the status is 200 or 206; empty otherwise.
  std::string body;
  // Why the request failed when it did not complete (timed out, refused,
  // too large, certificate rejected, cancelled, ...), with libcurl's words.
  Status failure;
  // The validators of the final response, for the next conditional request.
  std::string etag;
  std::string lastModified;
  // What the final response says of when to ask again: its Cache-Control and
  // Retry-After headers as they came ("" when absent).
  std::string cacheControl;
  std::string retryAfter;
  // Classifies a completed response whose status was not 200 or 206 (see
  // Transfer::lastStatusText).
  std::string statusText;

  // A conditional request answered "304 Not Modified": what we have is current.
  bool notModified() const { return completed && status == 304; }
};

// An ETag or Last-Modified longer than this is neither kept nor sent back:
// a server with an ordinary limit on its request headers would refuse every
// later request of the channel.
inline constexpr std::size_t kMaxValidatorBytes = 1024;

// True when a validator can go back to the server as it came: not empty, at
// most kMaxValidatorBytes, and without control characters (a tab aside),
// which no header line can carry.
bool isSendableValidator(std::string_view value);

// What a conditional request sends: the ETag and Last-Modified of the copy we
// have. Values that are not sendable are not sent.
struct Validators {
  std::string etag;
  std::string lastModified;

  // True when a request with these is conditional.
  bool sent() const { return isSendableValidator(etag) || isSendableValidator(lastModified); }
};

// True when the answer to a conditional request may refuse what it sent: a
// 4xx other than 408 and 429, which only ask to come back later. The request
// is then made once more without validators.
bool mayRefuseValidators(const TransferResponse& response);

class TransferRequest {
 public:
  // Certificates are verified against the system's CA store (or limits.caFile
  // in tests); up to 5 redirects are followed, only to http and https; gzip
  // and deflate bodies are decoded. The user name and password, when either
  // is not empty, answer a Basic or Digest challenge and are never sent to
  // another host, scheme or port after a redirect.
  TransferRequest(const TransferLimits& limits, std::string_view address, std::string_view user,
                  std::string_view password, const Validators& validators = {});
  ~TransferRequest();
  TransferRequest(const TransferRequest&) = delete;
  TransferRequest& operator=(const TransferRequest&) = delete;

  // nullptr when libcurl could not make a handle.
  CURL* easy() const { return easy_; }
  // The response, once libcurl has reported the request done with result.
  TransferResponse finish(CURLcode result);

 private:
  static size_t onHeader(char* data, size_t size, size_t count, void* self);
  static size_t onBody(char* data, size_t size, size_t count, void* self);

  CURL* easy_ = nullptr;
  curl_slist* headers_ = nullptr;
  std::size_t maxBody_;
  // Kept alive for libcurl, which does not copy every option.
  std::string address_, user_, password_;
  std::string statusLine_, etag_, lastModified_;
  std::string cacheControl_, retryAfter_;
  std::string body_;
};

}  // namespace zp
