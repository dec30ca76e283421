#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "feed/clsRSS.h"
#include "project/ChannelRetention.h"
#include "project/ChannelState.h"
#include "project/FreshNews.h"
#include "project/ItemType.h"
#include "project/RowCache.h"
#include "project/colItems.h"
#include "retrieval/Download.h"
#include "retrieval/TransferRequest.h"

namespace zp {

class NewsListView;

// How feed dates read on every news page written from now on (the window
// gives the user's own form); none leaves them as the feeds wrote them.
void setNewsPageDateText(std::function<std::string(const std::string&)> dateText);
// How numbers read on every news page written from now on ("... and 94,950
// more news"); none writes plain digits.
void setNewsPageNumberText(std::function<std::string(std::size_t)> numberText);

// One project item: a folder (with children), an RSS channel (with its feed
// document while loaded) or a web page.
class clsItem {
 public:
  clsItem() = default;
  ~clsItem();
  clsItem(const clsItem&) = delete;
  clsItem& operator=(const clsItem&) = delete;

  std::string strKey;
  int intType = kFolder;
  std::string strTitle;
  std::string strURL;
  std::string strUser;
  std::string strPassword;  // plain in memory; protected in the project file
  colItems objColItems;     // children; empty unless a folder

  // --- A channel's own refresh interval (project/RefreshSchedule.h) --------
  // kRefreshByDefault: the user's; kRefreshNever: only when asked; else minutes.
  int refreshMinutes = 0;
  static constexpr int kRefreshByDefault = 0;
  static constexpr int kRefreshNever = -1;

  clsRSS objRSS;               // the feed document between a Load and the Clear that follows
  ChannelRetention retention;  // a channel's own limits; none: the settings'

  // Empties the children and the feed document.
  void Clear();
  // New news in the loaded document of a channel; 0 for other types.
  int countNewItems() const;

  // --- Loading and the cache file ---------------------------------------
  // The cache file's name: the one the project gave the channel for its
  // address (clsProject::assignLocalFiles), else plainLocalFile().
  std::string LocalFile() const;
  // strURL reduced to ASCII letters, digits and ".", then ".", then "RSS" for
  // a channel. Different addresses may reduce to the same name.
  std::string plainLocalFile() const;
  // Gives the channel this cache file name for its current address; it holds
  // until the address changes.
  void assignLocalFile(std::string name);
  // The name given, while the address is still the one it was given for;
  // else "".
  std::string assignedLocalFile() const;
  // The cache file's path: the RSS folder + LocalFile().
  std::string localPath() const;
  // The title to show: its own, else (a channel never read) its address's
  // host until its feed gives a title, else its address.
  std::string shownTitle() const;
  // The side file's path (project/ChannelState.h): localPath() + ".state".
  std::string statePath() const;
  // The side file, when there is one; its counts and validators hold only
  // while ChannelState::describes(localPath()).
  std::optional<ChannelState> readState() const;
  // The row cache's path (project/RowCache.h): localPath() + ".rows".
  std::string rowsPath() const;
  // The site's icon kept for the channel (project/ChannelIcon.h):
  // localPath() + ".icon".
  std::string iconPath() const;
  // The outcome of the last Load, with its reason.
  const Status& LastStatus() const { return lastStatus_; }
  // Result of the last Load: 0 read, 1 nothing fetched, 2 not well-formed,
  // 3 content error or error raised.
  int LastError() const { return lastStatus_.resultCode(); }
  // The outcome of the fetch made by the last Merge, or of storing its
  // result (Failure::writeFailed); success when the feed was read and stored.
  const Status& LastFetchStatus() const { return lastFetchStatus_; }
  // How often the feed fetched by the last Merge says it changes (ttl, sy:);
  // -1 when no feed was read, 0 when it says nothing.
  int LastFeedMinutes() const { return lastFeedMinutes_; }
  int LastFetchError() const { return lastFetchStatus_.resultCode(); }
  // Loads objRSS from the cache file (blnFromWeb false and the file exists) or
  // from strURL; the outcome, as LastStatus() keeps it. A channel's first
  // fetch is stored as its cache file. A cache file that cannot be read is
  // deleted, so the next load fetches the feed afresh.
  Status Load(bool blnFromWeb);
  // One channel's refresh, waited for on the calling thread: the fresh feed
  // merged into the cache file. True when news were added or changed and
  // stored; the first fetch of a channel never counts. The item is cleared
  // afterwards. The window and the command line refresh through the engine
  // (project/RefreshEngine.h), which fetches off their threads.
  bool Merge();
  // Merge, once the feed has been fetched (with currentValidators()). Safe on
  // any thread for an item of its own: other writers of the same cache file
  // in this process wait (CacheFileLock).
  bool mergeFetched(FetchedDocument document);
  // The news the last mergeFetched added and stored, still new.
  const std::vector<FreshNews>& freshNews() const { return freshNews_; }
  // What a conditional fetch sends: the side file's validators while it
  // describes the cache file, else none.
  Validators currentValidators() const;
  // True when objRSS holds what the cache file holds now: it was read from or
  // written to the file, and nobody has written the file since.
  bool documentIsCurrent() const;
  // Takes the document that reader, an item of its own for the same channel,
  // read from the cache file (on a worker, while this one stayed in use).
  // False, taking nothing, when the file changed since it was read. The
  // reader is left with this item's old document, for its owner to free off
  // the window's thread.
  bool takeDocument(clsItem& reader);
  // Writes the counts of the document into the side file, when it is current.
  void storeCounts() const;
  // Every news of the document as the row cache keeps it, written as the row
  // cache when the document is current.
  std::vector<CachedNews> storeRowCache() const;
  // Replaces the cache file with text + CR LF in ISO-8859-1; on failure the
  // old file is unchanged.
  Status writeLocalFile(const std::string& text) const;
  // Writes objRSS as the cache file (channels only); Failure::writeFailed
  // when the file could not be replaced.
  Status writeXML() const;
  // Stores a changed read state of the loaded document. Every change of read
  // state goes through here, so that the counts in the side file follow.
  // When the cache file changed since the document was read (a refresh on
  // another thread appended news), the document takes the file's news first
  // and keeps its own read states.
  Status saveReadState();
  // Removes the news beyond the limits from the cache file (feed/Retention.h)
  // and stores it, holding the file against other writers meanwhile; the
  // item is cleared afterwards. The number removed (0 when none or the file
  // could not be read or stored).
  int trimCacheFile(const RetentionLimits& limits, std::int64_t now);
  // News removed by retention in the last Merge or mergeFetched.
  int LastRemoved() const { return lastRemoved_; }
  // The files the program keeps for this channel below the program folder
  // (cache file, side file, icon and row cache); deleting the channel deletes them unless
  // another channel shares them.
  std::vector<std::string> storedFiles() const;

  // --- Display --------------------------------------------------------------
  // Fills the news list: a folder's children, a channel's news (loading it
  // from its cache file, which it stays loaded from), or the web page itself.
  // Always true.
  bool loadList(NewsListView& lsmRSS, int imgFolder, int imgRSS, int imgNew, int imgRead,
                int imgPageWeb);
  // Writes the news page for the selection key: a folder's channels, a
  // channel's loaded document, nothing for a web page. False after an error.
  bool writeHTML(std::ostream& out, const std::string& strKey);

 private:
  // Rewrites the side file for the cache file as it is now: the counts of
  // objRSS when it holds the cache file's document, the outcome and the
  // validators when given; what is not given is kept while it still holds.
  // With the document current, the row cache follows: written again when
  // the file was just written or it does not describe the file; when the
  // document holds the news of the file at sameNewsAs, differing at most in
  // read states and stars, only its marks are rewritten.
  void saveState(const Status* outcome, const Validators* validators, bool documentLoaded,
                 bool written = false, const FileStamp* sameNewsAs = nullptr) const;
  // writeXML, telling the row cache what changed (see saveState).
  Status writeDocument(const FileStamp* sameNewsAs) const;
  // Reads the cache file into objRSS; a damaged one is deleted.
  Status loadCacheFile();

  std::string assignedFile_;
  std::string assignedFor_;  // the address assignedFile_ was given for
  Status lastStatus_;
  Status lastFetchStatus_;
  int lastRemoved_ = 0;
  int lastFeedMinutes_ = -1;
  std::vector<FreshNews> freshNews_;
  // The cache file as objRSS was read from or written to it.
  mutable FileStamp loadedStamp_;
};

}  // namespace zp
