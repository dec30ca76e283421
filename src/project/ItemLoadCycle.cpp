// A channel's load from its cache file or its address, and the refresh that
// merges its current feed into the cache file.
#include <exception>

#include "base/TextEncoding.h"
#include "base/XmlDocument.h"
#include "base/DataLocations.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"
#include "retrieval/EventPump.h"
#include "base/FileHelpers.h"
#include "retrieval/Transfer.h"

namespace zp {
namespace {

constexpr int kRead = 0;
constexpr int kNothingFetched = 1;
constexpr int kNotWellFormed = 2;
constexpr int kContentError = 3;

}  // namespace

std::string clsItem::localPath() const {
  return scratchPath_.empty() ? cacheFolder() + LocalFile() : scratchPath_;
}

void clsItem::useScratchCacheFile() { scratchPath_ = cacheFolder() + LocalFile() + ".refresh"; }

bool clsItem::downloadFile(const std::string& address, const std::string& targetPath,
                           const std::string& user, const std::string& password) const {
  return zp::downloadFile(address, targetPath, user, password);
}

std::string clsItem::getDocument(const std::string& address, const std::string& user,
                                 const std::string& password) const {
  return zp::getDocument(address, localPath(), user, password);
}

int clsItem::checkDocument(const std::string& text) {
  if (text.empty()) return kNothingFetched;
  XmlDocument doc;
  if (!doc.loadXML(text)) return kNotWellFormed;
  return intType == kChannel ? objRSS.parseXML(doc) : kRead;
}

// A local file read straight into the document: the same result as checking
// the text that getDocument makes of it, without parsing the file twice.
int clsItem::readDocumentFile(const std::string& path) {
  XmlDocument doc;
  if (!doc.load(path)) return kNothingFetched;
  return intType == kChannel ? objRSS.parseXML(doc) : kRead;
}

bool clsItem::Load(bool blnFromWeb) {
  lastError_ = kRead;
  bool result = false;
  const std::string path = localPath();
  try {
    Clear();
    int code;
    if (fileExists(path) && !blnFromWeb) {
      code = readDocumentFile(path);
    } else {
      std::string text = getDocument(strURL, strUser, strPassword);
      code = checkDocument(text);
      // A local feed is not downloaded into the cache file: store it once in
      // our own format, then read it back from there as every later load will.
      if (scratchPath_.empty() && !fileExists(path) && code == kRead) {
        writeXML();
        Clear();
        code = readDocumentFile(path);
      }
    }
    lastError_ = code;
    result = code == kRead;
    if (code != kRead && fileExists(path)) deleteFile(path);
  } catch (const std::exception&) {
    lastError_ = kContentError;
    result = false;
  }
  return result;
}

bool clsItem::Merge() {
  if (!fileExists(localPath())) {
    Load(false);  // the first fetch stores the cache file; it brings no news
    lastFetchError_ = lastError_;
    return false;
  }
  while (Transfer::shared().stillExecuting()) letEventsRun();
  Load(false);
  bool changed = false;
  lastFetchError_ = 0;
  if (intType == kChannel) changed = mergeFreshFeed();
  writeXML();
  Clear();
  return changed;
}

bool clsItem::mergeFreshFeed() {
  clsItem fresh;
  fresh.strURL = strURL;
  fresh.strKey = strKey;
  fresh.intType = kChannel;
  fresh.strUser = strUser;
  fresh.strPassword = strPassword;
  fresh.useScratchCacheFile();
  bool fetched = fresh.Load(true);
  deleteFile(fresh.localPath());
  lastFetchError_ = fresh.LastError();
  return fetched && objRSS.Merge(fresh.objRSS);
}

void clsItem::writeLocalFile(const std::string& text) const {
  writeFileAtomically(localPath(), utf8ToLatin1(text + "\r\n"));
}

}  // namespace zp
