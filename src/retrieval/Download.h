#pragma once
// Fetching a channel's feed: one GET into a file, or a document's bytes from
// the web or from a "file://" address. Both run on the window's thread, let
// pending events run while they wait (see Transfer), and never throw.
#include <string>
#include <string_view>

#include "base/Status.h"
#include "retrieval/TransferRequest.h"

namespace zp {

// Performs one GET of address through Transfer::shared(), with the user name
// and password when either is not empty. A download already running is
// cancelled and ends as failed.
// True when the request completed, whatever its status: on 200 or 206 the body
// replaces targetPath as a whole (never half-written); any other status, or a
// response without a status line, leaves targetPath untouched (the transfer's
// lastStatusText() says why). False on any failure (no connection, time-out,
// oversize body, connection closed mid-body, cancelled, target not writable),
// with targetPath untouched.
bool downloadFile(std::string_view address, const std::string& targetPath, std::string_view user,
                  std::string_view password);

// The result of fetchDocument: the bytes, or why there are none.
struct FetchedDocument {
  Status status;
  std::string bytes;
  // A conditional fetch answered 304: no bytes, the copy we have is current.
  bool notModified = false;
  // The validators of the answer, for the next conditional fetch.
  Validators validators;
};

// The document at address, as raw bytes, kept in memory: the caller parses
// them once. An address beginning with "file://" in any letter case is read
// directly, without a transfer. Any other address is fetched with one GET as
// downloadFile does; only a 200 or 206 answer gives bytes, any other status is
// Failure::httpStatus with the status as detail. An empty document is
// Failure::empty. With validators the fetch is conditional (http and https).
FetchedDocument fetchDocument(std::string_view address, std::string_view user,
                              std::string_view password, const Validators& validators = {});

// The document a finished transfer gives, as fetchDocument describes it.
FetchedDocument documentOf(TransferResponse response);

}  // namespace zp
