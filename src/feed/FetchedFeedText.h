#pragma once
// A fetched feed made fit to read, as browsers would read it.
//
// Encodings: a feed declared ISO-8859-1 (or one of its aliases), or without
// a declaration (or with a label no converter knows) and not valid UTF-8, or
// declared UTF-8 but not valid UTF-8, is
// read as windows-1252 (the WHATWG encoding standard's reading of those
// labels), so C1 bytes become curly quotes and euro signs. We transcode
// ourselves: glibc's iconv rejects five bytes that WHATWG maps.
//
// References, for a document that turned out not well-formed: once libxml2
// has met an error it drops every later entity reference, even "&amp;", so
// one stray ampersand would damage the rest of the feed. Such a document is
// read again with every XML and HTML named reference written as a character
// reference (which libxml2 keeps in recovery), and every "&" that begins none
// (a bare "&", an undeclared "&foo;") as "&#38;", "&#X" as XML's "&#x"; and
// without the control characters XML forbids, which would cost libxml2's
// recovery a whole CDATA section.
//
// UTF-16 and UTF-32 without a byte order mark are left to libxml2.
#include <optional>
#include <string>
#include <string_view>

namespace zp {

struct FetchedFeedText {
  std::string text;  // UTF-8
  // True when the declaration no longer tells the encoding: read as UTF-8.
  bool transcoded = false;
};

// The text to read instead of bytes, or nullopt when bytes can be read as
// they are. forceWindows1252 reads them as windows-1252 whatever they declare
// (the fallback when a declared encoding turns out wrong); normalize rewrites
// the references and drops the control characters, as said above.
std::optional<FetchedFeedText> prepareFetchedFeed(std::string_view bytes,
                                                  bool forceWindows1252 = false,
                                                  bool normalize = false);

}  // namespace zp
