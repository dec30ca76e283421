#pragma once
// The search index: every news the cache files keep, searchable at once, in
// an SQLite database with FTS5 beside them (Data/search.sqlite). The cache
// files stay the record; the index is derived from them and can always be
// made again. It holds for each news its identity (search/IndexedNews.h),
// its channel's address and cache file (never the keys of a session), its
// title, author, categories and text, date, read state and star, and for
// each channel the cache file's stamp its rows were read from, so that only
// what changed is read again (search/IndexSync.h).
//
// Threads: one SearchIndex is shared by every thread of a program. Writes
// go through one connection, one after the other (a caller waits for the
// one under way: a merge's channel, or a batch of channels of a rebuild);
// searches go through a second connection and never wait for a write (the
// database is in WAL mode: a search sees the last write committed). Another
// program may read the same file meanwhile; only one writes (the holder of
// the program folder's lock).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "search/SearchQuery.h"

namespace zp {

class clsRSS;
struct IndexedNews;
struct IndexedText;

// A cache file's size and modification time as the index read it: a file
// whose stamp differs has changed since (size -1: there is none).
struct IndexStamp {
  long long size = -1;
  long long mtimeNs = 0;
  bool operator==(const IndexStamp&) const = default;
  static IndexStamp of(const std::string& path);
};

// The index of the data folder: programFolder() + "/Data/search.sqlite"
// (with its -wal and -shm beside it).
std::string searchIndexPath();

// A channel as the index knows it.
struct IndexedChannel {
  std::string address;    // the feed's address
  std::string cachePath;  // its cache file; the index keeps the file's name
  std::string title;      // what the channel is called (channel: terms look at it)
};

struct SearchHit {
  std::string address;       // of the channel
  std::string cacheFile;     // its cache file's name
  std::string channelTitle;  // as IndexedChannel::title was when indexed
  std::string identity;      // search/IndexedNews.h
  std::string link;
  std::string title;
  std::string author;
  std::string text;       // the start of its plain text, for its row
  std::int64_t date = 0;  // seconds since 1970, 0 unknown
  int channelNo = 0;      // "RSSChannel" + n in the cache file as last indexed
  int itemNo = 0;         // "RSSItem" + n likewise
  bool read = false;
  bool starred = false;
};

enum class SearchOrder { newestFirst, bestMatch };

struct SearchRequest {
  SearchQuery query;
  // The channels searched, by address; none: every channel.
  std::optional<std::vector<std::string>> addresses;
  SearchOrder order = SearchOrder::newestFirst;
  std::size_t limit = 200;
  bool unreadOnly = false;
};

class SearchIndex {
 public:
  enum class Access { write, read };
  // Opens the index file. For writing, a file that is missing, is no
  // database, is damaged or of another layout is replaced by an empty index
  // (made() says so; the sync fills it). For reading, nullptr when there is
  // none or it does not open.
  static std::unique_ptr<SearchIndex> open(const std::string& path, Access access);
  // Deletes the index file (with its -wal and -shm), for one found damaged;
  // no SearchIndex may have it open.
  static void discard(const std::string& path);
  // Whether path holds an index of this layout that a whole sync filled:
  // one that is not is better made again from nothing (build) than brought
  // in step channel by channel.
  static bool holdsComplete(const std::string& path);
  // An index made from nothing for path, in a file of its own beside it
  // (path + ".building", any left there before discarded) and written
  // without a log, far faster than the index in use: a killed build leaves
  // only that file. The news's texts are stored as they come and their
  // words indexed all at once by publish(), which then puts it in place.
  // Writes only (no search); nullptr when the file cannot be made.
  static std::unique_ptr<SearchIndex> build(const std::string& path);
  // Indexes the words of a built index, closes it and puts it at its path
  // in one rename, in place of what was there; false (and the built file
  // gone) when that failed or stop was set meanwhile.
  static bool publish(std::unique_ptr<SearchIndex> built, const std::atomic<bool>* stop = nullptr);
  // Deletes a build left unfinished.
  static void abandon(std::unique_ptr<SearchIndex> built);
  ~SearchIndex();
  SearchIndex(const SearchIndex&) = delete;
  SearchIndex& operator=(const SearchIndex&) = delete;

  const std::string& path() const { return path_; }
  // Made by build(): written in as few transactions as memory allows.
  bool building() const { return !building_.empty(); }
  // This opening made the index anew: it holds nothing yet.
  bool made() const { return made_; }
  // A whole sync finished since the index was made: its answers cover every
  // channel. Until then the news list's own filter (search/NewsMatcher.h)
  // is the one that answers.
  bool complete();
  void setComplete();
  // The bulk of the writing is done (the start-up's sync): the page cache
  // that made it fast shrinks to what a channel's update needs, and what it
  // held goes back.
  void settle();
  // A search or write found the file damaged: it is to be opened (and so
  // made) again.
  bool damaged() const { return damaged_.load(); }

  // --- Writes (Access::write only); on any thread, one after the other ---
  // Makes the channel's rows those of document, which is the cache file as
  // it is now; without a document the file is read (one that is missing or
  // does not read leaves the channel without rows). Rows whose news did not
  // change are kept; a mark or star only updates them.
  // Each write is false when it failed (then damaged() may say why).
  // stamp: the cache file's when document was read from or written to it;
  // none: as it is now.
  bool indexChannel(const IndexedChannel& channel, const clsRSS* document = nullptr,
                    const std::optional<IndexStamp>& stamp = std::nullopt);
  // The read states and stars of news, stored in the cache file that was at
  // before with the same news and is now at after: a Deleted news loses its
  // row. Applied only when the index holds the file as it was at before;
  // false otherwise (or on failure), and then indexChannel is the way.
  bool applyMarks(const std::string& cachePath, const std::vector<IndexedNews>& news,
                  const IndexStamp& before, const IndexStamp& after);
  bool removeChannel(const std::string& cachePath);
  // The stamp of the cache file as the index last read it; none when the
  // index has no such channel.
  std::optional<IndexStamp> stampOf(const std::string& cachePath);
  // The names of the cache files the index has channels of.
  std::vector<std::string> cacheFiles();

  // Several channels in one transaction (a rebuild); holds the writer.
  class Batch {
   public:
    explicit Batch(SearchIndex& index);
    ~Batch();  // rolls back unless committed
    // False, and the batch is over, when a write failed.
    // stamp: the cache file's when document was read from it (taken before
    // the read); none: as it is now.
    bool index(const IndexedChannel& channel, const clsRSS* document,
               const std::optional<IndexStamp>& stamp = std::nullopt);
    // The same with the document's news (indexedNewsOf) and their texts
    // (indexedTextOf; any for a Deleted news) taken already, on another
    // thread maybe.
    bool index(const IndexedChannel& channel, const clsRSS& document, const IndexStamp& stamp,
               const std::vector<IndexedNews>& news, const std::vector<IndexedText>& texts);
    bool remove(const std::string& cachePath);
    bool commit();

   private:
    bool fail(const std::exception& e);  // rolls back; false

    SearchIndex& index_;
    std::unique_lock<std::mutex> lock_;
    bool open_ = true;
  };

  // --- Searches; on any thread ---
  // The news that match, in the order asked, at most limit. An empty query
  // finds nothing. None when the search failed (damaged() may say why).
  std::optional<std::vector<SearchHit>> search(const SearchRequest& request);
  // How many news match (limit not applied): a saved search's count with
  // unreadOnly.
  std::optional<std::size_t> count(const SearchRequest& request);

 private:
  struct Writer;
  struct Reader;
  SearchIndex() = default;
  bool failed(const std::exception& e);  // notes damage; false

  std::string path_;
  std::string building_;  // the file a build writes, until published
  bool made_ = false;
  std::atomic<bool> damaged_ = false;
  std::mutex writeMutex_;
  std::unique_ptr<Writer> writer_;
  std::mutex readMutex_;
  std::unique_ptr<Reader> reader_;
};

}  // namespace zp
