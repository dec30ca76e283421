#pragma once
// The one HTTP transfer of the program, on libcurl's multi interface.
//
// A request runs on the caller's thread; while it waits for the network it
// calls letEventsRun() at least every 50 ms, so the window stays responsive.
// Events handled there may start another request: the newest request wins and
// the running one ends as failed.
#include <curl/curl.h>

#include <string>
#include <string_view>

#include "retrieval/TransferRequest.h"

namespace zp {

class Transfer {
 public:
  // The process-wide instance, made on first use.
  static Transfer& shared();

  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Applies to requests started afterwards.
  void setLimits(const TransferLimits& limits) { limits_ = limits; }
  const TransferLimits& limits() const { return limits_; }

  // Performs one GET of an http or https address (see TransferRequest) and
  // keeps the body in memory. Cancels a request that is running (a fetch from
  // inside letEventsRun()). Never throws out of libcurl's callbacks; an
  // exception from the event pump propagates after the request is dropped.
  // validators make the request conditional: a 304 answer means the copy we
  // have is current (TransferResponse::notModified).
  TransferResponse fetch(std::string_view address, std::string_view user, std::string_view password,
                         const Validators& validators = {});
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
  struct Running;

  Transfer();
  ~Transfer();
  // Drives the request until it ends; false when it was cancelled.
  bool runToEnd(Running& running, CURLcode& result);

  CURLM* multi_ = nullptr;
  Running* current_ = nullptr;
  TransferLimits limits_;
  std::string lastStatusText_;
};

}  // namespace zp
