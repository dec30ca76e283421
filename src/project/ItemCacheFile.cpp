// Writing a channel's feed document as its cache file, and the files a channel keeps.
#include "feed/clsRSS.h"
#include "project/clsItem.h"

#ifndef ZP_VERSION
#define ZP_VERSION "1.0.0"
#endif

namespace zp {

void clsItem::writeXML() const {
  std::string text = "<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n";
  text += " <!-- generator='Zorvik Pelrin/" ZP_VERSION "' -->\r\n";
  if (intType == kChannel) text += objRSS.getXML();
  writeLocalFile(text);
}

void clsItem::saveReadState() const { writeXML(); }

std::vector<std::string> clsItem::storedFiles() const {
  if (intType != kChannel) return {};
  return {localPath()};
}

}  // namespace zp
