#pragma once
// The outcome of a fetch, a read or a write, as a value with its reason.
// Inside the core every failure travels as a Status, and none may be dropped
// unseen: a caller handles it, or says where it drops one why nothing is
// lost (the class is [[nodiscard]]). The numeric result codes
// of a channel load (0 read, 1 nothing fetched, 2 not well-formed, 3 content
// error) are made from it only where they are shown.
#include <string>
#include <string_view>

namespace zp {

enum class Failure {
  none,
  // Nothing fetched.
  missingFile,       // a file:// address or a cache file that cannot be read; detail = errno
  httpStatus,        // the server answered with another status than 200/206; detail = status
  timedOut,          // no connection in time, or the transfer stalled or took too long
  refused,           // the connection was refused
  hostNotFound,      // the host name could not be resolved
  tooLarge,          // the body passed the size limit
  certificate,       // the server's certificate was rejected
  tooManyRedirects,  // or a redirect to a scheme other than http and https
  cancelled,         // a newer request took over, or the program is closing
  network,           // any other transfer failure
  empty,             // the document has no bytes at all
  // Read but not usable.
  notWellFormed,      // detail = line of the first error
  notAFeed,           // a document of another kind; detail kNotAFeedHtmlPage for an HTML page
  contentError,       // an error while the model was filled (out of memory, say)
  tooManyAttributes,  // refused unread: an element with more attributes than any real one
  nestedTooDeep,      // read up to an element nested past the limit; what came before is kept
  notOpml,            // a subscription list was expected: the document is no OPML
  // Not stored.
  writeFailed,  // a file could not be replaced; the old one is unchanged; detail = errno
};

inline constexpr long kNotAFeedHtmlPage = 1;

class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Failure failure, long detail = 0, std::string text = {})
      : failure_(failure), detail_(detail), text_(std::move(text)) {}

  static Status ok() { return {}; }

  bool isOk() const { return failure_ == Failure::none; }
  explicit operator bool() const { return isOk(); }
  Failure failure() const { return failure_; }
  // The HTTP status, the line or the system's error number (errno) of a
  // file operation, as the failure says; 0 otherwise.
  long detail() const { return detail_; }
  // A library's own words for the failure, for diagnosis, or the path of the
  // file that could not be read or written; may be empty.
  const std::string& text() const { return text_; }

  // 0 read, 1 nothing fetched, 2 not well-formed, 3 content error (a document
  // that is not a feed, or a failed write, included).
  int resultCode() const;

  bool operator==(const Status& o) const { return failure_ == o.failure_ && detail_ == o.detail_; }

 private:
  Failure failure_ = Failure::none;
  long detail_ = 0;
  std::string text_;
};

// A short name of the failure for files and logs ("http", "timeout", ...),
// and back; an unknown name gives Failure::network.
std::string_view failureName(Failure failure);
Failure failureFromName(std::string_view name);

}  // namespace zp
