/*
 * Holds the plain members of a project item: clearing, counting new news, and choosing its cache
 * file name from an assigned name or else its address.
 */
#include "project/clsItem.h"

#include "base/TextEncoding.h"
#include "base/UrlResolve.h"

namespace zp {

clsItem::~clsItem() { Clear(); }

void clsItem::Clear() {
  objColItems.Clear();
  objRSS.Clear();
  loadedStamp_ = {};  // no document: nothing to be current
}

int clsItem::countNewItems() const { return intType == kChannel ? objRSS.countNewItems() : 0; }

std::string clsItem::LocalFile() const {
  std::string assigned = assignedLocalFile();
  return assigned.empty() ? plainLocalFile() : assigned;
}

void clsItem::assignLocalFile(std::string name) {
  assignedFile_ = std::move(name);
  // Recording the address lets assignedLocalFile drop the name once strURL changes.
  assignedFor_ = strURL;
}

std::string clsItem::assignedLocalFile() const {
  return assignedFor_ == strURL ? assignedFile_ : std::string();
}

std::string clsItem::plainLocalFile() const {
  std::string name;
  for (char c : strURL) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.')
      name += c;
  }
  name += '.';
  if (intType == kChannel) name += "RSS";
  return name;
}

std::string clsItem::shownTitle() const {
  // A title of blanks alone counts as none.
  if (!trimBlanks(strTitle).empty()) return strTitle;
  if (std::string host = hostOf(strURL); !host.empty()) return host;
  return strURL;
}

}  // namespace zp
