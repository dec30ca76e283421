// Writing a channel's feed document as its cache file, and the files a channel keeps.
#include <algorithm>
#include <unordered_map>

#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "feed/Retention.h"
#include "feed/clsRSS.h"
#include "project/CacheFileLock.h"
#include "project/IndexFollower.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// Gives the items of to the read states and stars of the same news in from.
// A merge only appends news, so each stands at the same place in both;
// after retention removed some, the news are found by link and guid (a news
// of from gives its state once).
void takeReadStates(const clsRSS& from, clsRSS& to) {
  auto same = [](const clsRSSItem& a, const clsRSSItem& b) {
    return a.strLink == b.strLink && a.strGuid == b.strGuid;
  };
  auto take = [](const clsRSSItem& a, clsRSSItem& b) {
    b.intStatus = a.intStatus;
    b.starred = a.starred;
  };
  for (int c = 1; c <= from.objColChannels.Count() && c <= to.objColChannels.Count(); ++c) {
    const colRSSItems& src = from.objColChannels.Item(c)->objColItems;
    const colRSSItems& dst = to.objColChannels.Item(c)->objColItems;
    const int common = std::min(src.Count(), dst.Count());
    int i = 1;
    for (; i <= common && same(*src.Item(i), *dst.Item(i)); ++i) take(*src.Item(i), *dst.Item(i));
    if (i > common) continue;
    std::unordered_multimap<std::string, const clsRSSItem*> byIdentity;
    auto identity = [](const clsRSSItem& it) { return it.strLink + '\n' + it.strGuid; };
    for (int j = i; j <= src.Count(); ++j) byIdentity.emplace(identity(*src.Item(j)), src.Item(j));
    for (int j = i; j <= dst.Count(); ++j) {
      auto found = byIdentity.find(identity(*dst.Item(j)));
      if (found == byIdentity.end()) continue;
      take(*found->second, *dst.Item(j));
      byIdentity.erase(found);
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
  if (intType == kChannel)
    if (std::shared_ptr<IndexFollower> follower = indexFollower())
      follower->written(indexedChannelOf(*this), objRSS, {loadedStamp_.size, loadedStamp_.mtimeNs},
                        sameNewsAs
                            ? std::optional<IndexStamp>({sameNewsAs->size, sameNewsAs->mtimeNs})
                            : std::nullopt);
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
      // The file's news, with this document's read states and stars.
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

int clsItem::trimCacheFile(const RetentionLimits& limits, std::int64_t now) {
  const std::string path = localPath();
  if (intType != kChannel || !limits.any() || !fileExists(path)) return 0;
  // A refresh of the same channel on another worker waits, then merges into
  // what this leaves.
  CacheFileLock lock(path);
  int removed = 0;
  if (loadCacheFile()) {
    removed = applyRetention(objRSS, limits, now);
    if (removed > 0 && !writeXML()) removed = 0;
  }
  Clear();
  return removed;
}

std::vector<std::string> clsItem::storedFiles() const {
  if (intType != kChannel) return {};
  return {localPath(), statePath(), iconPath(), rowsPath()};
}

}  // namespace zp
