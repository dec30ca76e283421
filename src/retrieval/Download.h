#pragma once
// Fetching a document: its bytes from the web or from a "file://" address.
// These calls wait on the calling thread: they are for workers and the
// command line, never for the window's thread (the window hands its fetches
// to the refresh engine, project/RefreshEngine.h). They never throw.
#include <atomic>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "retrieval/TransferRequest.h"

namespace zp {

// The result of fetchDocument: the bytes, or why there are none.
struct FetchedDocument {
  Status status;
  std::string bytes;
  // A conditional fetch answered 304: no bytes, the copy we have is current.
  bool notModified = false;
  // The validators of the answer, for the next conditional fetch.
  Validators validators;
  // A conditional fetch was refused (see mayRefuseValidators) and this is the
  // answer to the same fetch made without validators: the ones stored are
  // to be dropped, whatever this answer is.
  bool validatorsRefused = false;
  // The answer's Cache-Control and Retry-After headers, for the refresh
  // schedule (retrieval/HttpFreshness.h); the HTTP status of an answer other
  // than 200 and 206 is the status's detail.
  std::string cacheControl;
  std::string retryAfter;
};

// One GET of an http or https address (see TransferRequest) on a transfer of
// its own, with the user name and password when either is not empty. When
// stop turns true the request ends as Failure::cancelled within a tenth of a
// second.
TransferResponse fetchResponse(std::string_view address, std::string_view user,
                               std::string_view password, const Validators& validators = {},
                               const TransferLimits& limits = {},
                               const std::atomic<bool>* stop = nullptr);

// The document at address, as raw bytes, kept in memory: the caller parses
// them once. An address beginning with "file://" in any letter case is read
// directly, without a transfer. Any other address is fetched with one GET as
// fetchResponse does; only a 200 or 206 answer gives bytes, any other status
// is Failure::httpStatus with the status as detail. An empty document is
// Failure::empty. With validators the fetch is conditional (http and https);
// when the answer may refuse them, it is made once more without.
FetchedDocument fetchDocument(std::string_view address, std::string_view user,
                              std::string_view password, const Validators& validators = {},
                              const TransferLimits& limits = {},
                              const std::atomic<bool>* stop = nullptr);

// A "file://" address read as fetchDocument reads it.
FetchedDocument readFileDocument(std::string_view address);

// The document a finished transfer gives, as fetchDocument describes it.
FetchedDocument documentOf(TransferResponse response);

}  // namespace zp
