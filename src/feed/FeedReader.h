#pragma once
// Reading a feed document into the feed model: the one entry point in front
// of the readers per format, which it picks by the root element.
//
//   rss                  RSS 0.91, 0.92, 2.0 and the cache file (RssReader)
//   rdf:RDF              RSS 0.90 and 1.0 (RssReader, RDF placement)
//   feed                 Atom 1.0 and 0.3 (AtomReader)
//   any other root       no channels, success
//   "{" first            JSON Feed 1.0 and 1.1 (JsonFeedReader.h), not XML
#include <string>
#include <string_view>

#include "base/Status.h"

namespace zp {

class clsRSS;

struct FeedReadOptions {
  // A feed from its address, not the cache file: read as browsers read
  // pages (FetchedFeedText.h: windows-1252 for Latin-1 and broken UTF-8, stray
  // ampersands repaired), with the HTML named entities, C1 controls read as
  // the windows-1252 punctuation they stand for, and leniently: what can
  // be read of a document that is not well-formed is kept (libxml2's
  // recovery). The cache file is read strictly: a damaged one must be noticed.
  bool fetched = false;
  // Where the document came from: relative addresses in it resolve against it.
  std::string address;
};

// Appends the channels of the document to rss; never clears. The result is
// Failure::empty for no bytes, Failure::tooManyAttributes for a document
// refused unread, Failure::notWellFormed (with the line) for a cache file
// that is not well-formed — and then nothing is appended —,
// Failure::contentError when filling the model failed (what was read before
// stays), Failure::nestedTooDeep (with the line) for a fetched feed read up
// to an element nested too deep (what came before stays), otherwise success,
// also when nothing in the document was recognised. A JSON document is read
// by readJsonFeed (JsonFeedReader.h), which says what it gives.
Status readFeed(std::string_view bytes, clsRSS& rss, const FeedReadOptions& options = {});

// readFeed of a file given by path or "file://" address; Failure::missingFile
// when it cannot be read.
Status readFeedFile(const std::string& pathOrFileUrl, clsRSS& rss,
                    const FeedReadOptions& options = {});

// The link of the first channel of a cache file (the channel's site), read
// from the start of the file and no further than needed; "" when the file
// cannot be read or has none.
std::string channelLinkOfCacheFile(const std::string& path);

}  // namespace zp
