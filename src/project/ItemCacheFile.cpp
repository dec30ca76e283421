// Writing a channel's feed document as its cache file, and the files a channel keeps.
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/CacheFileLock.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// Gives the items of to the read states and stars of the items of from at
// the same place, where the place holds the same news in both.
void takeReadStates(const clsRSS& from, clsRSS& to) {
  for (int c = 1; c <= from.objColChannels.Count() && c <= to.objColChannels.Count(); ++c) {
    const colRSSItems& src = from.objColChannels.Item(c)->objColItems;
    const colRSSItems& dst = to.objColChannels.Item(c)->objColItems;
    for (int i = 1; i <= src.Count() && i <= dst.Count(); ++i) {
      const clsRSSItem& a = *src.Item(i);
      clsRSSItem& b = *dst.Item(i);
      if (a.strLink != b.strLink || a.strGuid != b.strGuid) continue;
      b.intStatus = a.intStatus;
      b.starred = a.starred;
    }
  }
}

}  // namespace

Status clsItem::writeXML() const { return writeDocument(nullptr); }

Status clsItem::writeDocument(const FileStamp* sameNewsAs) const {
  // One text, converted where it stands: a large channel's file is not
  // held two or three times over while it is written.
  std::string text = "<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n";
  text += " <!-- generator='Zorvik Pelrin/" ZP_VERSION "' -->\r\n";
  if (intType == kChannel) objRSS.appendXML(text);
  text += "\r\n";
  utf8ToLatin1InPlace(text);
  if (Status written = writeFileAtomically(localPath(), text); !written) return written;
  loadedStamp_ = FileStamp::of(localPath());
  saveState(nullptr, nullptr, true, true, sameNewsAs);  // the counts follow the file
  return Status::ok();
}

Status clsItem::saveReadState() {
  const std::string path = localPath();
  CacheFileLock lock(path);
  // The file whose news the document holds, when it holds those of the file
  // as it is now: then only read states and stars changed.
  std::optional<FileStamp> sameNews;
  if (intType == kChannel && fileExists(path) && loadedStamp_.size >= 0) {
    const FileStamp now = FileStamp::of(path);
    if (now == loadedStamp_) {
      sameNews = now;
    } else {
      // A merge only appends news and never moves one: what stands at a place
      // in this document stands there in the file too.
      clsRSS current;
      if (readFeedFile(path, current)) {
        takeReadStates(objRSS, current);
        objRSS = std::move(current);
        sameNews = now;
      }
    }
  }
  Status written = writeDocument(sameNews ? &*sameNews : nullptr);
  if (!written && intType == kChannel) {
    // Not stored: the document takes the stored read states back, so that the
    // list and the counts show what the next start will show.
    clsRSS stored;
    if (fileExists(path) && readFeedFile(path, stored))
      takeReadStates(stored, objRSS);
    else
      loadedStamp_ = {};  // read again at the next listing
  }
  return written;
}

std::vector<std::string> clsItem::storedFiles() const {
  if (intType != kChannel) return {};
  return {localPath(), statePath(), iconPath(), rowsPath()};
}

}  // namespace zp
