#include "retrieval/Download.h"

#include <exception>

#include "base/FileHelpers.h"
#include "base/XmlDocument.h"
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

FetchedDocument fetchDocument(std::string_view address, std::string_view user,
                              std::string_view password, const Validators& validators) {
  FetchedDocument fetched;
  try {
    if (isFileUrl(address)) {
      if (!readFile(pathFromFileUrl(address), fetched.bytes)) fetched.status = Failure::missingFile;
    } else {
      TransferResponse response = Transfer::shared().fetch(address, user, password, validators);
      fetched.validators = {response.etag, response.lastModified};
      if (!response.completed) {
        fetched.status = response.failure;
      } else if (response.notModified()) {
        fetched.notModified = true;
        return fetched;
      } else if (response.status != 200 && response.status != 206) {
        fetched.status = {Failure::httpStatus, response.status,
                          Transfer::shared().lastStatusText()};
      } else {
        fetched.bytes = std::move(response.body);
      }
    }
    if (fetched.status.isOk() && fetched.bytes.empty()) fetched.status = Failure::empty;
  } catch (const std::exception& e) {
    fetched.status = {Failure::contentError, 0, e.what()};
  }
  if (!fetched.status.isOk()) fetched.bytes.clear();
  return fetched;
}

}  // namespace zp
