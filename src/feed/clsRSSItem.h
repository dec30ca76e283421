#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "feed/ItemStatus.h"

namespace zp {

// A media file a news item carries: a podcast's episode, a video, a picture.
// RSS enclosures, Atom enclosure links, Media RSS contents and JSON Feed
// attachments all end up here; every field is text as the feed gave it, the
// address resolved.
struct Enclosure {
  std::string url;
  std::string type;    // MIME type
  std::string length;  // size in bytes
  std::string medium;  // Media RSS: image, audio, video, document or executable
  std::string width, height;
  bool operator==(const Enclosure&) const = default;
};

// One news item. Every field is text exactly as the feed gave it, except the
// status and what the program itself keeps about the item (star, first seen).
class clsRSSItem {
 public:
  // A feed may list any number of media per item, each one kept in memory and
  // in the cache file for as long as the item is: more than a few is never a
  // podcast or a gallery anyone reads, only a file grown without bound.
  static constexpr std::size_t kMaxEnclosures = 16;

  std::string strKey;  // "RSSItem" + n, set by the collection
  std::string strTitle;
  std::string strLink;  // identifies the item in the merge and in marking read
  std::string strComments;
  std::string strAuthor;
  std::string strPubDate;
  std::string strCategory;
  std::string strSubject;
  std::string strGuid;
  std::string strDescription;         // may hold HTML
  std::string strContent;             // content:encoded, may hold HTML
  std::vector<Enclosure> enclosures;  // at most kMaxEnclosures, no two of one address
  std::string thumbnail;              // a picture's address, from Media RSS or JSON Feed
  int32_t intStatus = New;
  bool starred = false;
  std::int64_t firstSeen = 0;  // seconds since 1970 UTC when first fetched; 0 unknown

  // Copies the content (the ten text fields, the enclosures and the
  // thumbnail) from other: not key, status, star nor first-seen time.
  void copyContentFrom(const clsRSSItem& other);
  // Adds an enclosure with an address. One whose address is already listed
  // fills what that one lacks (a podcast's enclosure repeated as media:content
  // with its medium); past kMaxEnclosures the rest are dropped.
  void addEnclosure(Enclosure enclosure);
};

}  // namespace zp
