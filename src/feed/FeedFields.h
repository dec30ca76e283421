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
inline constexpr std::string_view kRdfPrefix = "rdf";
inline constexpr std::string_view kChannelElement = "channel";
inline constexpr std::string_view kImageElement = "image";
inline constexpr std::string_view kItemElement = "item";
inline constexpr std::string_view kStatus = "status";

// The field of a table whose element has this local name (and prefix, for a
// field that names one), or nullptr.
template <class Model, std::size_t N>
const Field<Model>* find(const Field<Model> (&table)[N], std::string_view localName,
                         std::string_view prefix) {
  for (const Field<Model>& f : table)
    if (f.element == localName && (f.prefix.empty() || f.prefix == prefix)) return &f;
  return nullptr;
}

}  // namespace zp::fields
