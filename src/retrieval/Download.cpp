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
    return writeFileAtomically(targetPath, response.body).isOk();
  } catch (...) {
    return false;
  }
}

FetchedDocument documentOf(TransferResponse response) {
  FetchedDocument doc;
  doc.validators = {std::move(response.etag), std::move(response.lastModified)};
  if (!response.completed) {
    doc.status = response.failure;
  } else if (response.notModified()) {
    doc.notModified = true;
  } else if (response.status != 200 && response.status != 206) {
    doc.status = {Failure::httpStatus, response.status, response.statusText};
  } else if (response.body.empty()) {
    doc.status = Failure::empty;
  } else {
    doc.bytes = std::move(response.body);
  }
  return doc;
}

FetchedDocument fetchDocument(std::string_view address, std::string_view user,
                              std::string_view password, const Validators& validators) {
  try {
    if (!isFileUrl(address))
      return documentOf(Transfer::shared().fetch(address, user, password, validators));
    FetchedDocument fetched;
    if (!readFile(pathFromFileUrl(address), fetched.bytes)) {
      fetched.status = Failure::missingFile;
    } else if (fetched.bytes.empty()) {
      fetched.status = Failure::empty;
    }
    return fetched;
  } catch (const std::exception& e) {
    FetchedDocument failed;
    failed.status = {Failure::contentError, 0, e.what()};
    return failed;
  }
}

}  // namespace zp
