#include "project/clsItem.h"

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

}  // namespace zp
