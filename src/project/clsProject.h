#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "project/colItems.h"

namespace zp {

class Browser;
class clsItem;
class NewsListView;
class clsRSSChannel;
class clsRSSItem;
class PasswordVault;

// The project: the tree of folders, channels and web pages, reached by keys.
// Calls visit for every channel at or below item that is still in the project
// (removed items have no key).
void forEachChannel(clsItem& item, const std::function<void(clsItem&)>& visit);

// The deepest nesting of folders a project holds. The project file gives
// every folder two elements (<folder><items>) and its reader refuses a
// document nested deeper than kMaxElementDepth: beyond this, a project could
// be written but never read back. Imports stop here.
inline constexpr int kMaxFolderDepth = 500;

class clsProject {
 public:
  clsProject();
  ~clsProject();

  colItems objColItems;  // the top level

  void Clear() { objColItems.Clear(); }

  // Reads the project file into the (empty) top level. Fails when the file is
  // missing (Failure::missingFile) or not well-formed (the line), has no
  // NewsProject element, or a list failed part-way (Failure::contentError);
  // the items read before stay. Stored passwords are opened with vault (the
  // current user's by default).
  Status Load(const std::string& path);
  Status Load(const std::string& path, PasswordVault& vault);
  // Writes the project file, replacing it atomically: on failure the old file
  // is left byte-identical and the result says why (Failure::writeFailed).
  // A text that would not read back is never written. The file replaced is
  // kept as its backup and day's copy (project/ProjectCopies.h). Passwords
  // are protected with vault. Channels added or given another address since
  // the last save get their cache file names first (assignLocalFiles).
  Status Save(const std::string& path);
  Status Save(const std::string& path, PasswordVault& vault);
  // Gives every channel without one the name of its cache file (see
  // project/CacheFileNames.h): the names given before stay; channels of one
  // address share one name; a channel whose plain name another address uses
  // already takes a hashed one. Load, Save and importOpml call it, so that
  // no channel is fetched into another address's file.
  void assignLocalFiles();
  // The file's bytes as Save writes them.
  std::string toFileText(PasswordVault& vault) const;

  // Fills the news list for the item under strKey; false when there is none.
  bool loadList(std::string_view strKey, NewsListView& lsmRSS, int imgFolder, int imgRSS,
                int imgNew, int imgRead, int imgPageWeb);
  // Shows the item: a web page's address, or the news page written to
  // tempRSS.html. False when there is no item or the page could not be written.
  bool loadHTML(std::string_view strKey, Browser& brwRSS);
  // The link of the news under a news key, or "".
  std::string getURL(std::string_view newsKey) const;
  // The news under a news key and its feed channel; nullptr when its channel
  // is not loaded or has no such news.
  clsRSSItem* newsByKey(std::string_view newsKey, const clsRSSChannel** channel = nullptr) const;
  // Marks the news under a news key Read and stores its channel's read
  // state: the write's outcome, or none (nothing written) when it is not
  // there or not New. It is New again when it could not be written.
  [[nodiscard]] std::optional<Status> markNewsRead(std::string_view newsKey);
  // Stars the news under a news key, or takes its star away, and stores its
  // channel's cache file: the write's outcome, or none when there is no such
  // news. The star is as stored again when it could not be written.
  [[nodiscard]] std::optional<Status> setNewsStarred(std::string_view newsKey, bool starred);
  // Clears the item and empties its key, so it is no longer found, listed or
  // saved. The files of its channels (and of every channel below a folder)
  // are deleted, except those that a channel still in the project shares.
  void removeItem(std::string_view strKey);
  // Deletes the files stored for a channel at the address unless a channel
  // of the project shares them: those a refresh wrote after its channel was
  // removed.
  void removeUnusedChannelFiles(std::string_view address);
  // The channel under strKey, or every channel at any depth below the folder
  // under it, in tree order; none for a web page or an unknown key.
  std::vector<clsItem*> channelsAt(std::string_view strKey) const;
  // Makes a Read news item New again and stores the channel's read state:
  // the write's outcome, or none (and nothing written) when the item is not
  // there or not Read. The item is Read again when it could not be written.
  [[nodiscard]] std::optional<Status> markNewsUnread(std::string_view strKey,
                                                     std::string_view strChannel,
                                                     std::string_view strNew);
  // Marks a news item Deleted and rewrites its channel's cache file; the
  // write's outcome (success when there is no such news). The news stays
  // when it could not be written.
  Status removeRSSItem(std::string_view strKey, std::string_view strChannel,
                       std::string_view strNew);
  // What came of a move.
  enum class MoveOutcome { moved, unchanged, noItem, noFolder, intoItself };
  // Moves the item under key into the folder under folderKey (empty: the top
  // level), before the item under beforeKey there (empty, or not in that
  // list: at the end). The item keeps its key, its children, and with its
  // address its cache file and read state. A folder never goes into itself
  // or below itself.
  MoveOutcome moveItem(std::string_view key, std::string_view folderKey,
                       std::string_view beforeKey);
  // The list that holds the item under key: the top level or a folder's
  // children; nullptr when there is no such item.
  colItems* listHolding(std::string_view key);
  // Marks read the news with this link in every loaded channel, rewriting
  // their cache files; the first failed write, or success. A channel whose
  // file could not be written keeps the news unread.
  Status markReadRSS(std::string_view link);

 private:
  void deleteUnusedFiles(const std::vector<std::string>& files);
};

}  // namespace zp
