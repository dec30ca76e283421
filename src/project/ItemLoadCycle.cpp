// A channel's load from its cache file or its address, and the refresh that
// merges its current feed into the cache file.
#include <chrono>
#include <ctime>
#include <exception>
#include <utility>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/FeedInterval.h"
#include "feed/FeedReader.h"
#include "feed/NewsPage.h"
#include "feed/Retention.h"
#include "project/CacheFileLock.h"
#include "project/IndexFollower.h"
#include "project/SmartFolders.h"
#include "project/TemporaryFiles.h"
#include "project/clsItem.h"
#include "retrieval/Download.h"

namespace zp {

namespace {
// Deletes a damaged cache file; its news leave the search index.
void dropCacheFile(const std::string& path) {
  deleteFile(path);
  if (std::shared_ptr<IndexFollower> follower = indexFollower()) follower->removed(path);
}

// A feed read up to an element nested too deep: its news up to there are
// kept, and the cut is the outcome the user sees.
bool keptAsCut(const Status& status) { return status.failure() == Failure::nestedTooDeep; }

FeedReadOptions fetchedFeed(const clsItem& item) {
  FeedReadOptions options;
  options.fetched = true;
  options.address = item.strURL;
  return options;
}

// The time news first seen now are stamped with.
std::int64_t secondsNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int countListed(const clsRSS& rss) {
  int n = 0;
  for (const clsRSSChannel& ch : rss.objColChannels)
    for (const clsRSSItem& it : ch.objColItems) n += it.intStatus != Deleted;
  return n;
}

}  // namespace

std::string clsItem::localPath() const { return cacheFolder() + LocalFile(); }

Status clsItem::loadCacheFile() {
  Clear();
  // The stamp of the file as it was before reading: a refresh on another
  // thread that replaces the file meanwhile then leaves the document marked
  // as older than the file, never as current, and a read state saved from
  // it takes the file's news first.
  const FileStamp before = FileStamp::of(localPath());
  Status status = readFeedFile(localPath(), objRSS);
  loadedStamp_ = status ? before : FileStamp{};
  if (!status) {
    Clear();
    // A damaged file is fetched afresh next time; one that could not be read
    // at all (no permission, an I/O error) still holds the read states.
    if (status.failure() != Failure::missingFile) dropCacheFile(localPath());
  }
  return status;
}

std::string clsItem::statePath() const { return localPath() + ".state"; }

std::string clsItem::iconPath() const { return localPath() + ".icon"; }

std::string clsItem::rowsPath() const { return localPath() + ".rows"; }

std::optional<ChannelState> clsItem::readState() const { return ChannelState::read(statePath()); }

void clsItem::saveState(const Status* outcome, const Validators* validators, bool documentLoaded,
                        bool written, const FileStamp* sameNewsAs) const {
  if (intType != kChannel) return;
  const std::string cache = localPath();
  // The page is made afresh from a loaded document, else kept while it holds.
  ChannelState state = ChannelState::read(statePath(), !documentLoaded).value_or(ChannelState{});
  if (!state.describes(cache)) {
    // The cache file changed behind the side file's back.
    state.etag.clear();
    state.lastModified.clear();
    state.newCount = state.count = state.starred = -1;
    state.recent.reset();
    state.page.reset();
  }
  state.cache = FileStamp::of(cache);
  if (state.cache.size < 0) {
    state.etag.clear();  // nothing to be current against
    state.lastModified.clear();
    state.newCount = state.count = state.starred = -1;
    state.recent.reset();
    state.page.reset();
  } else if (documentLoaded) {
    state.newCount = objRSS.countNewItems();
    state.count = countListed(objRSS);
    state.starred = countStarred(objRSS);
    state.recent = recentNewsOf(objRSS, std::time(nullptr));
    state.page = excerptOf(objRSS);
    // Only a document read from or written to the file as it is now is what
    // the row cache describes (a fetch that was not stored is not).
    if (loadedStamp_ == state.cache) {
      const std::string rows = rowsPath();
      // A read mark of a large channel costs its marks, not its rows' texts.
      if (!(sameNewsAs && rewriteRowCacheMarks(rows, objRSS, *sameNewsAs, state.cache)) &&
          (written || !rowCacheDescribes(rows, state.cache)))
        static_cast<void>(updateRowCache(rows, objRSS, state.cache));
    }
  }
  if (outcome) state.last = *outcome;
  if (validators && state.cache.size >= 0) {
    state.etag = validators->etag;
    state.lastModified = validators->lastModified;
  }
  // The side file only saves work: without it the counts are made again from
  // the cache file and the next fetch is not conditional. Losing it loses nothing.
  static_cast<void>(state.write(statePath()));
}

Status clsItem::Load(bool blnFromWeb) {
  Status status;
  std::optional<Validators> validators;
  bool fetched = false;
  const std::string path = localPath();
  try {
    Clear();
    if (fileExists(path) && !blnFromWeb) {
      status = loadCacheFile();
    } else {
      fetched = true;
      FetchedDocument document = fetchDocument(strURL, strUser, strPassword);
      status = document.status;
      clsRSS ignored;  // a web page or folder: only whether it reads
      if (status)
        status =
            readFeed(document.bytes, intType == kChannel ? objRSS : ignored, fetchedFeed(*this));
      // The first fetch is stored in our own format; every later load reads it.
      if ((status || keptAsCut(status)) && intType == kChannel && !fileExists(path)) {
        CacheFileLock lock(path);
        objRSS.markFirstSeen(secondsNow());
        applyRetention(objRSS, retentionLimitsOf(retention), secondsNow());
        if (Status written = writeXML(); !written)
          status = written;
        else if (status)
          validators = document.validators;
      }
    }
  } catch (const std::exception& e) {
    status = {Failure::contentError, 0, e.what()};
  }
  lastStatus_ = status;
  if (!status && status.failure() != Failure::missingFile && !keptAsCut(status) && fileExists(path))
    dropCacheFile(path);
  if (fetched || !status) saveState(&status, validators ? &*validators : nullptr, status.isOk());
  return status;
}

bool clsItem::takeDocument(clsItem& reader) {
  if (intType != kChannel || reader.localPath() != localPath() || !reader.documentIsCurrent())
    return false;
  // The reader gets this item's old document, to be freed where it runs.
  std::swap(objRSS, reader.objRSS);
  std::swap(loadedStamp_, reader.loadedStamp_);
  lastStatus_ = reader.lastStatus_;
  return true;
}

Validators clsItem::currentValidators() const {
  std::optional<ChannelState> state = readState();
  if (!state || !state->describes(localPath())) return {};
  return {state->etag, state->lastModified};
}

bool clsItem::documentIsCurrent() const {
  return loadedStamp_.size >= 0 && FileStamp::of(localPath()) == loadedStamp_;
}

void clsItem::storeCounts() const {
  if (documentIsCurrent()) saveState(nullptr, nullptr, true);
}

std::vector<CachedNews> clsItem::storeRowCache() const {
  std::vector<CachedNews> news = cachedNewsOf(objRSS);
  // Like the side file, it only saves work: one not written is made again.
  if (intType == kChannel && documentIsCurrent())
    static_cast<void>(writeRowCache(rowsPath(), news, loadedStamp_));
  return news;
}

bool clsItem::Merge() {
  // The copy we have is current when the server says so: nothing is read.
  return mergeFetched(fetchDocument(strURL, strUser, strPassword, currentValidators()));
}

bool clsItem::mergeFetched(FetchedDocument document) {
  const std::string path = localPath();
  CacheFileLock lock(path);
  removeOrphanedCacheFiles(cacheFolder(), LocalFile());  // what a killed run left of it
  const bool firstFetch = !fileExists(path);
  lastFetchStatus_ = document.status;
  lastRemoved_ = 0;
  lastFeedMinutes_ = -1;
  Status cut;  // the document was kept as far as it could be read
  bool changed = false;
  ItemCounts before;  // what the cache file held: the rest is what the merge added
  freshNews_.clear();
  try {
    if (document.status && !document.notModified) {
      {
        clsRSS fresh;
        lastFetchStatus_ = readFeed(document.bytes, fresh, fetchedFeed(*this));
        if (keptAsCut(lastFetchStatus_)) cut = std::exchange(lastFetchStatus_, Status::ok());
        if (lastFetchStatus_) {
          const std::optional<std::chrono::minutes> own = feedIntervalOf(fresh);
          lastFeedMinutes_ = own ? static_cast<int>(own->count()) : 0;
        }
        std::string().swap(document.bytes);  // only its model is needed from here on
        if (lastFetchStatus_) {
          if (firstFetch) {
            objRSS = std::move(fresh);  // the first fetch is stored as it is; it brings no news
            objRSS.markFirstSeen(secondsNow());
          } else if (Status cached = loadCacheFile();
                     !cached && cached.failure() == Failure::missingFile) {
            // Not read, yet kept: writing over it would lose its read states.
            lastFetchStatus_ = std::move(cached);
          } else {
            // A damaged cache file is gone now: everything counts as news.
            before = itemCountsOf(objRSS);
            changed = objRSS.Merge(fresh, secondsNow());
            if (changed) freshNews_ = freshNewsOf(objRSS, before);
          }
          if (lastFetchStatus_)
            lastRemoved_ = applyRetention(objRSS, retentionLimitsOf(retention), secondsNow());
          if (lastRemoved_ > 0)  // what retention took at once is not announced
            std::erase_if(freshNews_, [this](const FreshNews& news) {
              return freshNewsKey(objRSS, strKey, news).empty();
            });
        }
      }  // the fresh document goes before the file is written
      if (lastFetchStatus_) {
        if (Status written = writeXML(); !written) {
          lastFetchStatus_ = written;
          changed = false;  // nothing new was kept
          lastRemoved_ = 0;
          freshNews_.clear();
        }
      }
    }
  } catch (const std::exception& e) {
    lastFetchStatus_ = {Failure::contentError, 0, e.what()};
    changed = false;
  }
  // Once written, objRSS is the cache file's document.
  const bool stored = lastFetchStatus_ && !document.notModified;
  if (stored && !cut) lastFetchStatus_ = std::move(cut);  // and the next fetch reads it whole again
  if (firstFetch) lastStatus_ = lastFetchStatus_;
  if (!lastFetchStatus_ && !stored) loadedStamp_ = {};
  const Validators none;
  const Validators* validators = stored && lastFetchStatus_             ? &document.validators
                                 : document.validatorsRefused || stored ? &none
                                                                        : nullptr;
  saveState(&lastFetchStatus_, validators, stored);
  Clear();
  return changed;
}

Status clsItem::writeLocalFile(const std::string& text) const {
  return writeFileAtomically(localPath(), utf8ToLatin1(text + "\r\n"));
}

}  // namespace zp
