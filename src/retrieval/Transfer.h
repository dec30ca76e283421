#pragma once
// The one HTTP transfer of the program, on libcurl's multi interface.
//
// A request runs on the caller's thread; while it waits for the network it
// calls letEventsRun() at least every 50 ms, so the window stays responsive.
// Events handled there may start another request: the newest request wins and
// the running one ends as failed.
#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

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
};

class Transfer {
 public:
  // The process-wide instance, made on first use.
  static Transfer& shared();

  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Applies to requests started afterwards.
  void setLimits(const TransferLimits& limits) { limits_ = limits; }
  const TransferLimits& limits() const { return limits_; }

  // Performs one GET of an http or https address and keeps the body in
  // memory. Cancels a request that is running (a fetch from inside
  // letEventsRun()). Certificates are verified against the system's CA store;
  // up to 5 redirects are followed, only to http and https; gzip and deflate
  // bodies are decoded. The user name and password, when either is not empty,
  // answer a Basic or Digest challenge and are never sent to another host,
  // scheme or port after a redirect. Never throws out of libcurl's callbacks;
  // an exception from the event pump propagates after the request is dropped.
  TransferResponse fetch(std::string_view address, std::string_view user,
                         std::string_view password);
  // True while a fetch is waiting for its response.
  bool stillExecuting() const { return current_ != nullptr; }
  // Ends the running request, if any; its fetch returns as failed.
  void cancel();

  // Classifies the last completed response whose status was not 200 or 206:
  // "Sin contenido" (204), "No autorizado" (401), "Archivo desconocido" (404),
  // "No se encuentra la cabecera de archivo" (no status line), otherwise its
  // status line up to and including the CR. Empty after a success, and while
  // no request has completed since the last fetch began. Shown nowhere; kept
  // for diagnosis.
  const std::string& lastStatusText() const { return lastStatusText_; }

 private:
  struct Request;

  Transfer();
  ~Transfer();
  // Drives the request until it ends; false when it was cancelled.
  bool runToEnd(Request& request, CURLcode& result);

  CURLM* multi_ = nullptr;
  Request* current_ = nullptr;
  TransferLimits limits_;
  std::string lastStatusText_;
};

}  // namespace zp
