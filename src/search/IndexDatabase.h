#pragma once
// Inside the search index: its two connections and what each does. Only
// search/ includes this.
//
//   channels(id, file UNIQUE, address, title, size, mtime)
//   news(id, channel, identity, print, channelNo, itemNo, date, read, starred)
//   texts(id, title, author, categories, body), id = news.id
//   text: FTS5 over texts (its content), rowid = news.id
//
// A news's id is its date (seconds) shifted left by 20 bits plus a running
// number: FTS5 walks rowids downwards cheaply, so "newest first" stops after
// the first matches it needs instead of sorting every match.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/IndexedNews.h"
#include "search/SearchIndex.h"
#include "search/Sqlite.h"

namespace zp {

// The layout this program writes (PRAGMA user_version).
inline constexpr int kIndexLayout = 2;

struct SearchIndex::Writer {
  // indexWords false: the texts are only stored, and indexEveryText reads
  // them all at the end (a build: FTS5 writes far less when it reads the
  // news in the order of their ids).
  Writer(sqlite::Database database, bool indexWords);

  // Each inside a transaction of the caller's.
  void indexChannel(const IndexedChannel& channel, const clsRSS* document, const IndexStamp& stamp);
  // news: indexedNewsOf(document); texts: the texts of each, when taken
  // already.
  void indexChannel(const IndexedChannel& channel, const clsRSS& document, const IndexStamp& stamp,
                    const std::vector<IndexedNews>& news, const std::vector<IndexedText>* texts);
  bool applyMarks(const std::string& file, const std::vector<IndexedNews>& news,
                  const IndexStamp& before, const IndexStamp& after);
  void removeChannel(const std::string& file);
  std::optional<IndexStamp> stampOf(const std::string& file);
  std::vector<std::string> cacheFiles();
  void indexEveryText(const std::atomic<bool>* stop);

  sqlite::Database db;

 private:
  struct Row {
    std::int64_t id;
    std::uint64_t print;
    int channelNo, itemNo;
    bool read, starred;
    bool seen = false;
  };
  std::optional<std::int64_t> channelId(const std::string& file);
  std::unordered_map<std::string, Row> rowsOf(std::int64_t channel);
  void insert(std::int64_t channel, const IndexedNews& news, const IndexedText* text);
  void remove(std::int64_t id);
  void updateMarks(std::int64_t id, const IndexedNews& news);

  bool indexWords_;
  sqlite::Statement channelByFile_, stampByFile_, upsertChannel_, deleteChannel_, deleteRows_,
      unindexTexts_, deleteTexts_, rowsOfChannel_, insertNews_, insertText_, indexText_,
      deleteNews_, unindexText_, deleteText_, updateNews_, setStamp_, listFiles_;
  std::uint64_t sequence_;
};

struct SearchIndex::Reader {
  explicit Reader(sqlite::Database database) : db(std::move(database)) {}
  std::vector<SearchHit> search(const SearchRequest& request);
  std::size_t count(const SearchRequest& request);

  sqlite::Database db;
};

// The cache file's name in a path.
std::string cacheFileName(const std::string& cachePath);

}  // namespace zp
