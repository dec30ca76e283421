#include "retrieval/Download.h"

#include "base/XmlDocument.h"
#include "base/FileHelpers.h"
#include "retrieval/Transfer.h"

namespace zp {

bool downloadFile(std::string_view address, const std::string& targetPath, std::string_view user,
                  std::string_view password) {
  try {
    TransferResponse response = Transfer::shared().fetch(address, user, password);
    if (!response.completed) return false;
    if (response.status != 200 && response.status != 206) return true;
    return writeFileAtomically(targetPath, response.body);
  } catch (...) {
    return false;
  }
}

std::string getDocument(std::string_view address, const std::string& targetPath,
                        std::string_view user, std::string_view password) {
  try {
    XmlDocument document;
    if (isFileUrl(address)) return document.load(address) ? document.xml() : std::string();
    if (!downloadFile(address, targetPath, user, password)) return {};
    return document.load(targetPath) ? document.xml() : std::string();
  } catch (...) {
    return {};
  }
}

}  // namespace zp
