#pragma once
#include <cstdint>
#include <string>

#include "feed/ItemStatus.h"

namespace zp {

// One news item. Every field is text exactly as the feed gave it, except the status.
class clsRSSItem {
 public:
  std::string strKey;  // "RSSItem" + n, set by the collection
  std::string strTitle;
  std::string strLink;  // identifies the item in the merge and in marking read
  std::string strComments;
  std::string strAuthor;
  std::string strPubDate;
  std::string strCategory;
  std::string strSubject;
  std::string strGuid;
  std::string strDescription;  // may hold HTML
  std::string strContent;      // content:encoded, may hold HTML
  int32_t intStatus = New;

  // Copies the ten content fields (everything but key and status) from other.
  void copyContentFrom(const clsRSSItem& other);
};

}  // namespace zp
