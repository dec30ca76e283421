// The collection and value operations of the feed document classes.
#include "base/TextEncoding.h"
#include "feed/clsRSS.h"

namespace zp {

std::string_view statusWord(int32_t status) {
  switch (status) {
    case Read:
      return "Read";
    case Deleted:
      return "Deleted";
    default:
      return "New";
  }
}

ItemStatus statusFromWord(std::string_view word) {
  std::string w = comparable(word);
  if (w == "READ") return Read;
  if (w == "DELETED") return Deleted;
  return New;
}

void clsRSSItem::copyContentFrom(const clsRSSItem& o) {
  // Equal texts are left alone, so the merge's index, which views the
  // identifying texts of stored items, stays valid.
  auto set = [](std::string& to, const std::string& from) {
    if (to != from) to = from;
  };
  set(strTitle, o.strTitle);
  set(strLink, o.strLink);
  set(strComments, o.strComments);
  set(strAuthor, o.strAuthor);
  set(strPubDate, o.strPubDate);
  set(strCategory, o.strCategory);
  set(strSubject, o.strSubject);
  set(strGuid, o.strGuid);
  set(strDescription, o.strDescription);
  set(strContent, o.strContent);
}

void clsRSSChannel::copyFieldsFrom(const clsRSSChannel& o) {
  strTitle = o.strTitle;
  strURL = o.strURL;
  strDescription = o.strDescription;
  strLanguage = o.strLanguage;
  strCopyright = o.strCopyright;
  strLastBuildDate = o.strLastBuildDate;
  strPubDate = o.strPubDate;
  strGenerator = o.strGenerator;
  strTtl = o.strTtl;
  objImage.strTitle = o.objImage.strTitle;
  objImage.strLink = o.objImage.strLink;
  objImage.strURL = o.objImage.strURL;
  objImage.strWidth = o.objImage.strWidth;
  objImage.strHeight = o.objImage.strHeight;
}

int clsRSSChannel::countNewItems() const {
  int n = 0;
  for (const clsRSSItem& item : objColItems) n += item.intStatus == New;
  return n;
}

}  // namespace zp
