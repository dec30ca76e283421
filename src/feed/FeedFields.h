#pragma once
// The one list of the text fields of the feed model: which element fills
// each, how the cache file writes it, and its name in the companion's JSON.
// The readers, the cache file writer, the copy in the merge and the JSON all
// walk these tables, in this order (the order of the cache file).
#include <string>
#include <string_view>

#include "feed/clsRSSChannel.h"
#include "feed/clsRSSImage.h"
#include "feed/clsRSSItem.h"

namespace zp::fields {

template <class Model>
struct Field {
  std::string_view element;  // local name
  std::string Model::*member;
  std::string_view json;
  // How the cache file writes it: the prefix of the element ("content"), the
  // attributes of its start tag, and whether an empty value is written.
  std::string_view prefix = {};
  std::string_view attributes = {};
  bool writtenWhenEmpty = true;
};

using ChannelField = Field<clsRSSChannel>;
using ImageField = Field<clsRSSImage>;
using ItemField = Field<clsRSSItem>;

inline constexpr ChannelField kChannel[] = {
    {"title", &clsRSSChannel::strTitle, "strTitle"},
    {"link", &clsRSSChannel::strURL, "strURL"},
    {"description", &clsRSSChannel::strDescription, "strDescription"},
    {"language", &clsRSSChannel::strLanguage, "strLanguage"},
    {"copyright", &clsRSSChannel::strCopyright, "strCopyright"},
    {"lastBuildDate", &clsRSSChannel::strLastBuildDate, "strLastBuildDate"},
    {"pubDate", &clsRSSChannel::strPubDate, "strPubDate"},
    {"generator", &clsRSSChannel::strGenerator, "strGenerator"},
    {"ttl", &clsRSSChannel::strTtl, "strTtl"},
};

inline constexpr ImageField kImage[] = {
    {"title", &clsRSSImage::strTitle, "strTitle"},    {"url", &clsRSSImage::strURL, "strURL"},
    {"link", &clsRSSImage::strLink, "strLink"},       {"width", &clsRSSImage::strWidth, "strWidth"},
    {"height", &clsRSSImage::strHeight, "strHeight"},
};

inline constexpr std::string_view kContentPrefix = "content";
inline constexpr std::string_view kContentNamespace = "http://purl.org/rss/1.0/modules/content/";

inline constexpr ItemField kItem[] = {
    {"title", &clsRSSItem::strTitle, "strTitle"},
    {"link", &clsRSSItem::strLink, "strLink"},
    {"comments", &clsRSSItem::strComments, "strComments"},
    {"author", &clsRSSItem::strAuthor, "strAuthor"},
    {"pubDate", &clsRSSItem::strPubDate, "strPubDate"},
    {"category", &clsRSSItem::strCategory, "strCategory"},
    {"subject", &clsRSSItem::strSubject, "strSubject"},
    {"guid", &clsRSSItem::strGuid, "strGuid", {}, " isPermaLink='false'"},
    {"description", &clsRSSItem::strDescription, "strDescription"},
    {"encoded", &clsRSSItem::strContent, "strContent", kContentPrefix, {}, false},
};

// The element names of the structure around the fields.
inline constexpr std::string_view kRss = "rss";
inline constexpr std::string_view kRdf = "RDF";
inline constexpr std::string_view kChannelElement = "channel";
inline constexpr std::string_view kImageElement = "image";
inline constexpr std::string_view kItemElement = "item";
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kGuid = "guid";

// What an item carries beside its text fields, outside the table: they are
// attributes or numbers, not text. The cache file writes each only when it
// holds something, so a file without them reads as before.
//   <enclosure url='' length='' type='' zp:medium='' zp:width='' zp:height=''/>
//                                      (RSS 2.0's; ours only when not empty)
//   <media:thumbnail url=''/>
//   <zp:starred>1</zp:starred>          only for a starred item
//   <zp:firstSeen>1700000000</zp:firstSeen>  seconds since 1970 UTC
// And in a channel, after its items, one per news that retention removed:
//   <zp:removed link='' guid='' title=''/>   (each attribute only when not empty)
inline constexpr std::string_view kEnclosure = "enclosure";
inline constexpr std::string_view kThumbnail = "thumbnail";
inline constexpr std::string_view kStarred = "starred";
inline constexpr std::string_view kFirstSeen = "firstSeen";
inline constexpr std::string_view kRemoved = "removed";
inline constexpr std::string_view kMediaPrefix = "media";
inline constexpr std::string_view kOwnPrefix = "zp";

}  // namespace zp::fields

// Namespaces, and the names read in them.
namespace zp::ns {

inline constexpr std::string_view kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kRss10 = "http://purl.org/rss/1.0/";
inline constexpr std::string_view kRss090 = "http://my.netscape.com/rdf/simple/0.9/";
// Default namespaces that some RSS 0.9x and 2.0 feeds declare.
inline constexpr std::string_view kRssUserland = "http://backend.userland.com/rss";
inline constexpr std::string_view kRss20Userland = "http://backend.userland.com/rss2";
inline constexpr std::string_view kRss20Harvard = "http://blogs.law.harvard.edu/tech/rss";
inline constexpr std::string_view kDublinCore = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kXhtml = "http://www.w3.org/1999/xhtml";
inline constexpr std::string_view kAtom10 = "http://www.w3.org/2005/Atom";
inline constexpr std::string_view kAtom03 = "http://purl.org/atom/ns#";
inline constexpr std::string_view kMedia = "http://search.yahoo.com/mrss/";
// How often a feed says it changes: sy:updatePeriod and sy:updateFrequency.
inline constexpr std::string_view kSyndication = "http://purl.org/rss/1.0/modules/syndication/";
// The program's own: what it keeps about an item in the cache file that no
// feed format has a place for. Other readers ignore it, as RSS 2.0 lets them.
inline constexpr std::string_view kOwn = "urn:zorvik-pelrin:1";

// True for the namespaces in which RSS's own elements stand: none (RSS 0.9x,
// 2.0 and the cache file), RSS 1.0, RSS 0.90 and the default ones above.
inline bool isRss(std::string_view uri) {
  return uri.empty() || uri == kRss10 || uri == kRss090 || uri == kRssUserland ||
         uri == kRss20Userland || uri == kRss20Harvard;
}

// Atom 1.0 and 0.3; elements without namespace are taken as Atom too, as
// some feeds forget to declare it.
inline bool isAtom(std::string_view uri) { return uri == kAtom10 || uri == kAtom03 || uri.empty(); }

}  // namespace zp::ns

namespace zp::fields {

// The field of a table that an element fills, or nullptr: an RSS element of
// that local name, or for content:encoded its own namespace under any prefix.
template <class Model, std::size_t N>
const Field<Model>* find(const Field<Model> (&table)[N], std::string_view localName,
                         std::string_view uri) {
  for (const Field<Model>& f : table) {
    if (f.element != localName) continue;
    if (f.prefix.empty() ? ns::isRss(uri) : uri == kContentNamespace) return &f;
  }
  return nullptr;
}

}  // namespace zp::fields
