// Writing a channel's feed document as its cache file, and the files a channel keeps.
#include "feed/clsRSS.h"
#include "project/clsItem.h"

namespace zp {

Status clsItem::writeXML() const {
  std::string text = "<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n";
  text += " <!-- generator='Zorvik Pelrin/" ZP_VERSION "' -->\r\n";
  if (intType == kChannel) text += objRSS.getXML();
  if (!writeLocalFile(text)) return {Failure::writeFailed, 0, localPath()};
  saveState(nullptr, nullptr, true);  // the counts follow the file
  return Status::ok();
}

Status clsItem::saveReadState() const { return writeXML(); }

std::vector<std::string> clsItem::storedFiles() const {
  if (intType != kChannel) return {};
  return {localPath(), statePath()};
}

}  // namespace zp
