// A channel's load from its cache file or its address, and the refresh that
// merges its current feed into the cache file.
#include <exception>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"
#include "retrieval/EventPump.h"
#include "retrieval/Transfer.h"

namespace zp {
namespace {

// The document at the channel's address, read into rss.
Status fetchInto(const clsItem& item, clsRSS& rss) {
  FetchedDocument fetched = fetchDocument(item.strURL, item.strUser, item.strPassword);
  if (!fetched.status) return fetched.status;
  FeedReadOptions options;
  options.fetched = true;
  options.address = item.strURL;
  return readFeed(fetched.bytes, rss, options);
}

}  // namespace

std::string clsItem::localPath() const { return cacheFolder() + LocalFile(); }

bool clsItem::Load(bool blnFromWeb) {
  Status status;
  const std::string path = localPath();
  try {
    Clear();
    if (fileExists(path) && !blnFromWeb) {
      status = readFeedFile(path, objRSS);
    } else if (intType == kChannel) {
      status = fetchInto(*this, objRSS);
      // The first fetch is stored in our own format; every later load reads it.
      if (status && !fileExists(path)) status = writeXML();
    } else {
      clsRSS ignored;  // a web page or folder: only whether it reads as XML
      status = fetchInto(*this, ignored);
    }
  } catch (const std::exception& e) {
    status = {Failure::contentError, 0, e.what()};
  }
  lastStatus_ = status;
  if (!status && fileExists(path)) deleteFile(path);
  return status.isOk();
}

bool clsItem::Merge() {
  if (!fileExists(localPath())) {
    Load(false);  // the first fetch stores the cache file; it brings no news
    lastFetchStatus_ = lastStatus_;
    return false;
  }
  while (Transfer::shared().stillExecuting()) letEventsRun();
  Load(false);
  bool changed = false;
  lastFetchStatus_ = {};
  if (intType == kChannel) changed = mergeFreshFeed();
  if (Status written = writeXML(); !written) {
    lastFetchStatus_ = written;
    changed = false;  // nothing new was kept
  }
  Clear();
  return changed;
}

bool clsItem::mergeFreshFeed() {
  clsRSS fresh;
  lastFetchStatus_ = fetchInto(*this, fresh);
  return lastFetchStatus_.isOk() && objRSS.Merge(fresh);
}

bool clsItem::writeLocalFile(const std::string& text) const {
  return writeFileAtomically(localPath(), utf8ToLatin1(text + "\r\n"));
}

}  // namespace zp
