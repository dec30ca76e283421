#pragma once
// Fetching a channel's feed: one GET into a file, or a parsed document from
// the web or from a "file://" address. Both run on the window's thread, let
// pending events run while they wait (see Transfer), and never throw.
#include <string>
#include <string_view>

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

// The feed at address as the serialised text of its parsed document (UTF-8),
// or "" when nothing could be fetched or parsed.
// An address beginning with "file://" in any letter case is read directly,
// without a transfer, and targetPath is left alone. Any other address is
// downloaded into targetPath (the channel's cache file) with downloadFile; when
// that completed, the file at targetPath is parsed, so an unsuccessful status
// yields the document stored there before, if any. A failed download yields "".
std::string getDocument(std::string_view address, const std::string& targetPath,
                        std::string_view user, std::string_view password);

}  // namespace zp
