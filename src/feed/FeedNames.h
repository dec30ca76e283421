/*
 * Gives the feed reader and the cache file writer one shared set of element local names, prefixes
 * and a namespace URI, so what is written is read back under the same names.
 */
#pragma once
// Element names and prefixes that the feed reader and the cache file writer use.
#include <string_view>

namespace zp::names {

constexpr std::string_view kRss = "rss";
// Taken as the root only together with the rdf prefix; the reader checks the prefix, not a
// namespace URI.
constexpr std::string_view kRdf = "RDF";
constexpr std::string_view kRdfPrefix = "rdf";
constexpr std::string_view kChannel = "channel";
constexpr std::string_view kImage = "image";
constexpr std::string_view kItem = "item";
constexpr std::string_view kTitle = "title";
constexpr std::string_view kLink = "link";
constexpr std::string_view kDescription = "description";
constexpr std::string_view kLanguage = "language";
constexpr std::string_view kCopyright = "copyright";
constexpr std::string_view kLastBuildDate = "lastBuildDate";
constexpr std::string_view kPubDate = "pubDate";
constexpr std::string_view kGenerator = "generator";
constexpr std::string_view kTtl = "ttl";
constexpr std::string_view kWidth = "width";
constexpr std::string_view kHeight = "height";
constexpr std::string_view kUrl = "url";
constexpr std::string_view kAuthor = "author";
constexpr std::string_view kComments = "comments";
constexpr std::string_view kCategory = "category";
constexpr std::string_view kSubject = "subject";
constexpr std::string_view kGuid = "guid";
// content:encoded is read into an item only under this prefix; encoded with any other prefix is
// skipped.
constexpr std::string_view kEncoded = "encoded";
constexpr std::string_view kContentPrefix = "content";
constexpr std::string_view kStatus = "status";
constexpr std::string_view kContentNamespace = "http://purl.org/rss/1.0/modules/content/";

}  // namespace zp::names
