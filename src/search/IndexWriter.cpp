// The search index's writes: a channel's rows brought in step with its
// document, changing only what changed.
#include <sqlite3.h>

#include <random>

#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "search/IndexDatabase.h"
#include "search/IndexedNews.h"

namespace zp {
namespace {

// Dates beyond this (year 36812) are taken as this: the id keeps 20 bits below.
constexpr std::int64_t kLatestDate = std::int64_t{1} << 40;
// The low 20 bits of an id are a running number and the bits above are the date in seconds; 40 +
// 20 bits fit a signed 64-bit value.
constexpr int kSequenceBits = 20;

// Clamps the date to 0..kLatestDate, shifts it up 20 bits and puts the sequence's low 20 bits
// below it. For example, date 1000 with sequence 0x100005 gives (1000 << 20) | 5 = 1048576005. Ids
// therefore sort by date first.
std::int64_t idFor(std::int64_t date, std::uint64_t sequence) {
  const std::int64_t seconds = date < 0 ? 0 : date > kLatestDate ? kLatestDate : date;
  return (seconds << kSequenceBits) |
         static_cast<std::int64_t>(sequence & ((1u << kSequenceBits) - 1));
}

// Only a primary-key clash is retried by insert; every other SQLite error, other constraint
// failures included, reaches the caller.
bool isDuplicateId(const sqlite::Error& e) {
  return e.code() == 1555;  // SQLITE_CONSTRAINT_PRIMARYKEY
}

}  // namespace

// Prepares every statement once; the methods then bind, run and reset them again and again. With
// indexWords false, the texts table is filled but the FTS5 table is left alone until
// indexEveryText. The random start makes a clash with ids of earlier sessions unlikely, though
// insert still checks for one.
SearchIndex::Writer::Writer(sqlite::Database database, bool indexWords)
    : db(std::move(database)),
      indexWords_(indexWords),
      channelByFile_(db, "SELECT id FROM channels WHERE file=?1"),
      stampByFile_(db, "SELECT size, mtime FROM channels WHERE file=?1"),
      upsertChannel_(db,
                     "INSERT INTO channels(file, address, title, size, mtime)"
                     " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(file) DO UPDATE SET"
                     " address=?2, title=?3, size=?4, mtime=?5 RETURNING id"),
      deleteChannel_(db, "DELETE FROM channels WHERE id=?1"),
      deleteRows_(db, "DELETE FROM news WHERE channel=?1"),
      // FTS5 finds the words to delete in the texts they were read from.
      unindexTexts_(db,
                    "INSERT INTO text(text, rowid, title, author, categories, body)"
                    " SELECT 'delete', id, title, author, categories, body FROM texts"
                    " WHERE id IN (SELECT id FROM news WHERE channel=?1)"),
      deleteTexts_(db, "DELETE FROM texts WHERE id IN (SELECT id FROM news WHERE channel=?1)"),
      rowsOfChannel_(db,
                     "SELECT id, identity, print, channelNo, itemNo, read, starred"
                     " FROM news WHERE channel=?1"),
      insertNews_(db,
                  "INSERT INTO news(id, channel, identity, print, channelNo, itemNo, date,"
                  " read, starred) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
      insertText_(db,
                  "INSERT INTO texts(id, title, author, categories, body)"
                  " VALUES(?1, ?2, ?3, ?4, ?5)"),
      indexText_(db,
                 "INSERT INTO text(rowid, title, author, categories, body)"
                 " VALUES(?1, ?2, ?3, ?4, ?5)"),
      deleteNews_(db, "DELETE FROM news WHERE id=?1"),
      unindexText_(db,
                   "INSERT INTO text(text, rowid, title, author, categories, body)"
                   " SELECT 'delete', id, title, author, categories, body FROM texts WHERE id=?1"),
      deleteText_(db, "DELETE FROM texts WHERE id=?1"),
      updateNews_(db, "UPDATE news SET channelNo=?2, itemNo=?3, read=?4, starred=?5 WHERE id=?1"),
      setStamp_(db, "UPDATE channels SET size=?2, mtime=?3 WHERE id=?1"),
      listFiles_(db, "SELECT file FROM channels"),
      // Where the running number of this session starts: ids of one second
      // seldom meet those of an earlier session.
      sequence_(std::random_device{}()) {}

// The reset frees the statement for the next call; a file with no row gives nullopt.
std::optional<std::int64_t> SearchIndex::Writer::channelId(const std::string& file) {
  channelByFile_.bind(1, file);
  std::optional<std::int64_t> id;
  if (channelByFile_.step()) id = channelByFile_.integer(0);
  channelByFile_.reset();
  return id;
}

// Keys each row of the channel by identity; emplace keeps the first row should an identity appear
// twice.
std::unordered_map<std::string, SearchIndex::Writer::Row> SearchIndex::Writer::rowsOf(
    std::int64_t channel) {
  std::unordered_map<std::string, Row> rows;
  rowsOfChannel_.bind(1, channel);
  while (rowsOfChannel_.step()) {
    rows.emplace(
        std::string(rowsOfChannel_.text(1)),
        Row{rowsOfChannel_.integer(0), static_cast<std::uint64_t>(rowsOfChannel_.integer(2)),
            static_cast<int>(rowsOfChannel_.integer(3)),
            static_cast<int>(rowsOfChannel_.integer(4)), rowsOfChannel_.integer(5) != 0,
            rowsOfChannel_.integer(6) != 0});
  }
  return rows;
}

// Tries ids from successive sequence numbers until the news row goes in without a clash, then
// writes its texts under the same id.
void SearchIndex::Writer::insert(std::int64_t channel, const IndexedNews& news,
                                 const IndexedText* taken) {
  for (;;) {
    const std::int64_t id = idFor(news.date, sequence_++);
    try {
      insertNews_.bind(1, id).bind(2, channel).bind(3, news.identity);
      insertNews_.bind(4, static_cast<std::int64_t>(news.print)).bind(5, news.channelNo);
      insertNews_.bind(6, news.itemNo).bind(7, news.date).bind(8, news.status == Read);
      insertNews_.bind(9, news.starred).run();
    } catch (const sqlite::Error& e) {
      if (isDuplicateId(e)) continue;
      throw;
    }
    IndexedText own;
    // Without texts taken beforehand they are computed from news.item, so the document must still
    // be alive.
    if (!taken) own = indexedTextOf(*news.item);
    const IndexedText& text = taken ? *taken : own;
    for (sqlite::Statement* into : {&insertText_, &indexText_}) {
      // The texts row is always written; the FTS5 row only when words are being indexed.
      if (into == &indexText_ && !indexWords_) break;
      into->bind(1, id).bind(2, text.title).bind(3, text.author);
      into->bind(4, text.categories).bind(5, text.body).run();
    }
    return;
  }
}

void SearchIndex::Writer::remove(std::int64_t id) {
  // The FTS5 'delete' reads the old values from texts, so it must run before the texts row goes.
  if (indexWords_) unindexText_.bind(1, id).run();
  deleteText_.bind(1, id).run();
  deleteNews_.bind(1, id).run();
}

void SearchIndex::Writer::updateMarks(std::int64_t id, const IndexedNews& news) {
  updateNews_.bind(1, id).bind(2, news.channelNo).bind(3, news.itemNo);
  updateNews_.bind(4, news.status == Read).bind(5, news.starred).run();
}

// With no document, reads the cache file itself. A missing file (size below 0) or an unreadable
// one removes the channel and all its rows. The texts are then computed news by news on insert.
void SearchIndex::Writer::indexChannel(const IndexedChannel& channel, const clsRSS* document,
                                       const IndexStamp& stamp) {
  const std::string file = cacheFileName(channel.cachePath);
  // The stamp was taken before the read: a file replaced meanwhile is read
  // again next time.
  clsRSS own;
  if (!document) {
    if (stamp.size < 0 || !readFeedFile(channel.cachePath, own)) {
      removeChannel(file);
      return;
    }
    document = &own;
  }
  indexChannel(channel, *document, stamp, indexedNewsOf(*document), nullptr);
}

// Brings the channel's rows in step with allNews. A news whose identity and print match keeps its
// id and has only its marks updated, when they differ. A news whose print changed is removed and
// inserted again. A new news is inserted, and rows matched by no news are removed.
void SearchIndex::Writer::indexChannel(const IndexedChannel& channel, const clsRSS& document,
                                       const IndexStamp& stamp,
                                       const std::vector<IndexedNews>& allNews,
                                       const std::vector<IndexedText>* texts) {
  const std::string file = cacheFileName(channel.cachePath);
  // A channel without a name of its own goes by its feed's.
  std::string_view title = channel.title;
  // Uses the title of the document's first channel.
  if (title.empty() && document.objColChannels.Count() > 0)
    title = document.objColChannels.Item(1)->strTitle;
  upsertChannel_.bind(1, file).bind(2, channel.address).bind(3, title);
  upsertChannel_.bind(4, stamp.size).bind(5, stamp.mtimeNs);
  // RETURNING yields the id whether the row was inserted or updated; the reset comes before the
  // statement is needed again.
  upsertChannel_.step();
  const std::int64_t id = upsertChannel_.integer(0);
  upsertChannel_.reset();

  std::unordered_map<std::string, Row> rows = rowsOf(id);
  for (size_t i = 0; i < allNews.size(); ++i) {
    const IndexedNews& news = allNews[i];
    // A Deleted news leaves its row unseen, so the loop after this one removes it.
    if (news.status == Deleted) continue;  // its row, if any, goes below
    auto it = rows.find(news.identity);
    if (it != rows.end()) {
      Row& row = it->second;
      row.seen = true;
      if (row.print == news.print) {
        if (row.channelNo != news.channelNo || row.itemNo != news.itemNo ||
            row.read != (news.status == Read) || row.starred != news.starred)
          updateMarks(row.id, news);
        continue;
      }
      // Reinserting under a new id makes FTS5 read the changed texts afresh.
      remove(row.id);
    }
    // texts, when given, must run in parallel with allNews: entry i belongs to news i.
    insert(id, news, texts ? &(*texts)[i] : nullptr);
  }
  for (const auto& [identity, row] : rows)
    if (!row.seen) remove(row.id);
}

// Applies only marks and deletions, never new texts, and only while the stored stamp equals
// before, so the rows still show the file as it was. News without a row are skipped. Returns
// false, changing nothing, when the channel is unknown or the stamp differs.
bool SearchIndex::Writer::applyMarks(const std::string& file, const std::vector<IndexedNews>& news,
                                     const IndexStamp& before, const IndexStamp& after) {
  const std::optional<std::int64_t> id = channelId(file);
  if (!id || stampOf(file) != before) return false;
  std::unordered_map<std::string, Row> rows = rowsOf(*id);
  for (const IndexedNews& n : news) {
    auto it = rows.find(n.identity);
    if (it == rows.end()) continue;
    const Row& row = it->second;
    if (n.status == Deleted)
      remove(row.id);
    else if (row.read != (n.status == Read) || row.starred != n.starred ||
             row.channelNo != n.channelNo || row.itemNo != n.itemNo)
      updateMarks(row.id, n);
  }
  // Recording after makes the next sync find the file unchanged and skip it.
  setStamp_.bind(1, *id).bind(2, after.size).bind(3, after.mtimeNs).run();
  return true;
}

void SearchIndex::Writer::removeChannel(const std::string& file) {
  const std::optional<std::int64_t> id = channelId(file);
  if (!id) return;
  // This order is needed: the FTS5 delete reads texts, and both text deletions find their ids
  // through news, so news rows go after them and the channel row last.
  if (indexWords_) unindexTexts_.bind(1, *id).run();
  deleteTexts_.bind(1, *id).run();
  deleteRows_.bind(1, *id).run();
  deleteChannel_.bind(1, *id).run();
}

// Builds all the words in one 'rebuild' statement. When stop is set, a progress handler checks it
// every 100000 virtual-machine steps and interrupts the statement, which then throws. The handler
// is removed on both paths. Words are indexed on insert from now on, but only after a rebuild that
// succeeded.
void SearchIndex::Writer::indexEveryText(const std::atomic<bool>* stop) {
  // One statement, long for a large archive: a stop asked for meanwhile
  // interrupts it (the build is then thrown away).
  auto stopped = [](void* flag) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
  };
  if (stop)
    sqlite3_progress_handler(db.handle(), 100'000, stopped, const_cast<std::atomic<bool>*>(stop));
  try {
    db.exec("INSERT INTO text(text) VALUES('rebuild')");
  } catch (const sqlite::Error&) {
    sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
    throw;
  }
  sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
  indexWords_ = true;
}

std::optional<IndexStamp> SearchIndex::Writer::stampOf(const std::string& file) {
  stampByFile_.bind(1, file);
  std::optional<IndexStamp> stamp;
  // The size and mtime columns are read back as an IndexStamp; a file with no row gives nullopt.
  if (stampByFile_.step()) stamp = IndexStamp{stampByFile_.integer(0), stampByFile_.integer(1)};
  stampByFile_.reset();
  return stamp;
}

std::vector<std::string> SearchIndex::Writer::cacheFiles() {
  std::vector<std::string> files;
  while (listFiles_.step()) files.emplace_back(listFiles_.text(0));
  return files;
}

}  // namespace zp
