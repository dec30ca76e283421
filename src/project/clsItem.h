#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "feed/clsRSS.h"
#include "project/ItemType.h"
#include "project/colItems.h"

namespace zp {

class NewsListView;

// How feed dates read on every news page written from now on (the window
// gives the user's own form); none leaves them as the feeds wrote them.
void setNewsPageDateText(std::function<std::string(const std::string&)> dateText);

// One project item: a folder (with children), an RSS channel (with its feed
// document while loaded) or a web page.
class clsItem {
 public:
  clsItem() = default;
  ~clsItem();
  clsItem(const clsItem&) = delete;
  clsItem& operator=(const clsItem&) = delete;

  std::string strKey;  // empty once the item was removed from the project
  int intType = kFolder;
  std::string strTitle;
  std::string strURL;
  std::string strUser;
  std::string strPassword;  // plain in memory; protected in the project file
  colItems objColItems;     // children; empty unless a folder
  clsRSS objRSS;            // the feed document between a Load and the Clear that follows

  // Empties the children and the feed document.
  void Clear();
  // New news in the loaded document of a channel; 0 for other types.
  int countNewItems() const;

  // --- Loading and the cache file ---------------------------------------
  // The cache file's name: strURL reduced to ASCII letters, digits and ".",
  // then ".", then "RSS" for a channel.
  std::string LocalFile() const;
  // The cache file's path: the RSS folder + LocalFile(), unless redirected.
  std::string localPath() const;
  // Result of the last Load: 0 read, 1 nothing fetched, 2 not well-formed,
  // 3 content error or error raised.
  int LastError() const { return lastError_; }
  // The result code of the fetch made by the last Merge (0 when the feed was read).
  int LastFetchError() const { return lastFetchError_; }
  // 1 for an empty text, 2 when it is not well-formed XML, else (channels)
  // the parser's code after reading it into objRSS, or 0.
  int checkDocument(const std::string& text);
  // checkDocument of what getDocument("file://" + path) would return, read
  // from the file directly.
  int readDocumentFile(const std::string& path);
  // Loads objRSS from the cache file (blnFromWeb false and the file exists) or
  // from strURL. True when LastError() is 0. A cache file that cannot be read
  // is deleted, so the next load fetches the feed afresh.
  bool Load(bool blnFromWeb);
  // The background refresh of one channel: the fresh feed merged into the
  // cache file. True when news were added or changed; the first fetch of a
  // channel never counts. The item is cleared afterwards.
  bool Merge();
  // Replaces the cache file with text + CR LF in ISO-8859-1; errors ignored.
  void writeLocalFile(const std::string& text) const;
  // Writes objRSS as the cache file (channels only).
  void writeXML() const;
  // Stores a changed read state of the loaded document. Every change of read
  // state goes through here, so that whatever else keeps a channel's counts
  // beside its cache file is written in the same place.
  void saveReadState() const;
  // The files the program keeps for this channel below the program folder;
  // deleting the channel deletes them unless another channel shares them.
  std::vector<std::string> storedFiles() const;
  // One HTTP GET of address into targetPath (see retrieval/Download.h).
  bool downloadFile(const std::string& address, const std::string& targetPath,
                    const std::string& user, const std::string& password) const;
  // The parsed document at address as text, or "" (see retrieval/Download.h).
  std::string getDocument(const std::string& address, const std::string& user,
                          const std::string& password) const;
  // Makes localPath() a private file beside the cache file, for the fresh
  // fetch of a refresh, so that the channel's cache file only ever holds a
  // complete merged document.
  void useScratchCacheFile();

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
  // Fetches the current feed into a scratch item (with the credentials, so
  // protected feeds refresh) and merges it into objRSS; false when the fetch
  // failed, and then nothing changed.
  bool mergeFreshFeed();

  int lastError_ = 0;
  int lastFetchError_ = 0;
  std::string scratchPath_;
};

}  // namespace zp
