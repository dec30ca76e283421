#pragma once
// The reader of JSON Feed 1.0 and 1.1 (jsonfeed.org) into the same model as
// RSS and Atom, so that the cache file, the merge, the page and the list work
// unchanged. A document whose version is no JSON Feed's gives no channel.
//
//   feed  title -> strTitle, home_page_url -> strURL, description ->
//         strDescription (escaped), language -> strLanguage, icon (else
//         favicon) -> the image, authors (1.1) or author (1.0) -> the
//         author of items that name none
//   item  id -> strGuid, url (else external_url, else an id that is an http
//         address) -> strLink, title -> strTitle, content_html (else
//         content_text escaped) -> strContent, summary (escaped) ->
//         strDescription, date_published (else date_modified) -> strPubDate,
//         author names -> strAuthor, tags -> strCategory, attachments ->
//         enclosures, image (else banner_image) -> thumbnail
//
// As for Atom: plain texts are escaped where the model holds HTML, several
// names or tags are joined with ", ", dates are kept as written. An item with
// no address is told apart from the others by its id (the merge's guid). A
// value of the wrong type is passed over as if absent; an id given as a
// number is read as its digits, as JSON Feed asks. Addresses resolve against
// the document's own address.
#include <string_view>

#include "base/Status.h"

namespace zp {

class clsRSS;
struct FeedReadOptions;

// True when the first byte that is not a blank (after a UTF-8 byte order
// mark) is "{": a JSON document, for readJsonFeed rather than the XML readers.
bool looksLikeJson(std::string_view bytes);

// Appends the channel of a JSON Feed to rss. Failure::notWellFormed (with the
// line, and nlohmann's words) for a document that is not JSON or nests deeper
// than XML may (kMaxElementDepth), and then nothing is appended. A JSON
// document that is no JSON Feed appends nothing: success for the cache file's
// reading, Failure::notAFeed for a fetched one, as readFeed says of XML.
// Fetched bytes that are not valid UTF-8 are read as windows-1252 where they
// are not, as the XML readers read them.
Status readJsonFeed(std::string_view bytes, clsRSS& rss, const FeedReadOptions& options);

}  // namespace zp
