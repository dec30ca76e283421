#include "retrieval/Download.h"

#include <curl/curl.h>

#include <exception>
#include <memory>

#include "base/FileHelpers.h"
#include "base/XmlDocument.h"

namespace zp {
namespace {

// How long a wait for the network lasts before stop is looked at again.
constexpr int kStopCheckMs = 100;

TransferResponse failedResponse(Failure why) {
  TransferResponse failed;
  failed.failure = why;
  return failed;
}

}  // namespace

TransferResponse fetchResponse(std::string_view address, std::string_view user,
                               std::string_view password, const Validators& validators,
                               const TransferLimits& limits, const std::atomic<bool>* stop) {
  try {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                curl_multi_cleanup);
    if (!multi) return failedResponse(Failure::network);
    TransferRequest request(limits, address, user, password, validators);
    if (!request.easy() || curl_multi_add_handle(multi.get(), request.easy()) != CURLM_OK)
      return failedResponse(Failure::network);
    // The handle leaves the multi handle before either is cleaned up.
    struct Leave {
      CURLM* multi;
      CURL* easy;
      // Declared after multi and request, leave is destroyed first on every return, so the easy
      // handle is detached while both still exist.
      ~Leave() { curl_multi_remove_handle(multi, easy); }
    } leave{multi.get(), request.easy()};
    for (;;) {
      int active = 0;
      if (curl_multi_perform(multi.get(), &active) != CURLM_OK)
        return request.finish(CURLE_FAILED_INIT);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) return request.finish(message->data.result);
      }
      // Stop is checked after each round of perform, so a cancelled fetch ends at most one poll
      // period, 100 ms, after stop is set.
      if (stop && stop->load()) return failedResponse(Failure::cancelled);
      curl_multi_poll(multi.get(), nullptr, 0, kStopCheckMs, nullptr);
    }
  } catch (const std::exception& e) {
    TransferResponse failed;
    failed.failure = {Failure::contentError, 0, e.what()};
    return failed;
  }
}

FetchedDocument documentOf(TransferResponse response) {
  FetchedDocument doc;
  doc.validators = {std::move(response.etag), std::move(response.lastModified)};
  doc.cacheControl = std::move(response.cacheControl);
  doc.retryAfter = std::move(response.retryAfter);
  // The order matters: an unfinished transfer keeps its own failure, and a 304 is tested before
  // the status check, so it is never reported as httpStatus.
  if (!response.completed) {
    doc.status = response.failure;
  } else if (response.notModified()) {
    doc.notModified = true;
  } else if (response.status != 200 && response.status != 206) {
    doc.status = {Failure::httpStatus, response.status, response.statusText};
  } else if (response.body.empty()) {
    doc.status = Failure::empty;
  } else {
    doc.bytes = std::move(response.body);
  }
  return doc;
}

FetchedDocument readFileDocument(std::string_view address) {
  FetchedDocument fetched;
  try {
    if (!readFile(pathFromFileUrl(address), fetched.bytes)) {
      fetched.status = Failure::missingFile;
    } else if (fetched.bytes.empty()) {
      fetched.status = Failure::empty;
    }
  } catch (const std::exception& e) {
    // Bytes read before the exception are dropped, so a failed result carries no partial content.
    fetched.bytes.clear();
    fetched.status = {Failure::contentError, 0, e.what()};
  }
  return fetched;
}

FetchedDocument fetchDocument(std::string_view address, std::string_view user,
                              std::string_view password, const Validators& validators,
                              const TransferLimits& limits, const std::atomic<bool>* stop) {
  if (isFileUrl(address)) return readFileDocument(address);
  TransferResponse response = fetchResponse(address, user, password, validators, limits, stop);
  // If no validators were sent, or the answer accepts them, the first response is the result.
  // Otherwise the fetch runs once more with empty validators, and the result is flagged so the
  // stored validators get dropped.
  if (!validators.sent() || !mayRefuseValidators(response)) return documentOf(std::move(response));
  FetchedDocument again = documentOf(fetchResponse(address, user, password, {}, limits, stop));
  again.validatorsRefused = true;
  return again;
}

}  // namespace zp
