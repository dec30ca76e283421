#include "search/SearchIndex.h"

#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "base/DataLocations.h"
#include "base/FileSystem.h"
#include "search/IndexDatabase.h"

namespace zp {
namespace {

// The tables of an empty index. The texts are kept once, in a table of
// their own that the text table indexes (FTS5's external content): deleting
// a news's words needs them. The index keeps which words of a news each
// column holds, not where (detail=column: a third less to write; a term of
// several words is checked against the texts, search/IndexSearch.cpp).
// Prefixes of two and three letters have indexes of their own, so that a
// word being typed finds its matches at once.
constexpr const char* kSchema =
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT) WITHOUT ROWID;"
    "CREATE TABLE channels(id INTEGER PRIMARY KEY, file TEXT NOT NULL UNIQUE,"
    " address TEXT NOT NULL, title TEXT NOT NULL, size INTEGER NOT NULL,"
    " mtime INTEGER NOT NULL);"
    "CREATE TABLE news(id INTEGER PRIMARY KEY, channel INTEGER NOT NULL,"
    " identity TEXT NOT NULL, print INTEGER NOT NULL, channelNo INTEGER NOT NULL,"
    " itemNo INTEGER NOT NULL, date INTEGER NOT NULL, read INTEGER NOT NULL,"
    " starred INTEGER NOT NULL);"
    "CREATE INDEX news_of_channel ON news(channel);"
    "CREATE TABLE texts(id INTEGER PRIMARY KEY, title TEXT NOT NULL, author TEXT NOT NULL,"
    " categories TEXT NOT NULL, body TEXT NOT NULL);"
    "CREATE VIRTUAL TABLE text USING fts5(title, author, categories, body,"
    " content='texts', content_rowid='id', tokenize='unicode61 remove_diacritics 2',"
    " prefix='2 3', detail=column);";

void configure(sqlite::Database& db) {
  // One writer, readers beside it; a commit is durable at the next
  // checkpoint, and a killed program leaves the last commit whole.
  db.exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
}

// FTS5 merges its segments as it writes: pages read and written again soon
// stay in a cache of 64 MB rather than SQLite's 2 MB.
void cacheForWriting(sqlite::Database& db) { db.exec("PRAGMA cache_size=-65536"); }

// A build writes a file no one else opens and that is thrown away unless
// it is finished: no log, no waiting for the disk, no lock taken again.
void configureBuild(sqlite::Database& db) {
  db.exec(
      "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
      " PRAGMA cache_size=-131072; PRAGMA temp_store=MEMORY;");
}

bool exists(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

std::string buildingPath(const std::string& path) { return path + ".building"; }

// FTS5 keeps the words of the news written in memory until it has this many
// bytes of them (or the transaction ends), then writes them as one segment
// that it merges later with the others. 1 MB, its own choice, suits a few
// news at a time; a build of every news writes far less with 64 MB.
constexpr const char* kBuildWordBuffer =
    "INSERT INTO text(text, rank) VALUES('hashsize', 67108864)";
constexpr const char* kUsualWordBuffer = "INSERT INTO text(text, rank) VALUES('hashsize', 1048576)";

int layoutOf(sqlite::Database& db) {
  sqlite::Statement version(db, "PRAGMA user_version");
  return version.step() ? static_cast<int>(version.integer(0)) : -1;
}

void removeIndexFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

// The tables of an empty index, in an empty database.
void makeTables(sqlite::Database& db) {
  db.exec(kSchema);
  db.exec(("PRAGMA user_version=" + std::to_string(kIndexLayout)).c_str());
}

// A writable database with the index's tables, or none when what is there
// is not ours (damaged, not a database, another layout).
std::optional<sqlite::Database> openOurs(const std::string& path, bool& made) {
  try {
    sqlite::Database db(path, true);
    configure(db);
    const int layout = layoutOf(db);
    if (layout == kIndexLayout) {
      // The tables are all there and read (a damaged file fails here).
      db.exec("SELECT count(*) FROM channels; SELECT rowid FROM text LIMIT 1;");
      return db;
    }
    sqlite::Statement tables(db, "SELECT count(*) FROM sqlite_master");
    if (layout == 0 && tables.step() && tables.integer(0) == 0) {
      tables.reset();
      makeTables(db);
      made = true;
      return db;
    }
  } catch (const sqlite::Error&) {
    // Made again by the caller.
  }
  return std::nullopt;
}

sqlite::Database openForWriting(const std::string& path, bool& made) {
  made = false;
  // The log of a file deleted by hand would be read into the new one.
  if (!exists(path)) removeIndexFiles(path);
  std::optional<sqlite::Database> db = openOurs(path, made);
  if (!db) {
    removeIndexFiles(path);
    db.emplace(path, true);
    configure(*db);
    makeTables(*db);
    made = true;
  }
  cacheForWriting(*db);
  return std::move(*db);
}

}  // namespace

IndexStamp IndexStamp::of(const std::string& path) {
  FileInfo info;
  if (fileSystem().stat(path, info) || !info.regular) return {};
  return {info.size, info.mtimeNs};
}

std::string searchIndexPath() { return programFolder() + "/Data/search.sqlite"; }

std::string cacheFileName(const std::string& cachePath) {
  const size_t slash = cachePath.rfind('/');
  return slash == std::string::npos ? cachePath : cachePath.substr(slash + 1);
}

std::unique_ptr<SearchIndex> SearchIndex::open(const std::string& path, Access access) {
  std::unique_ptr<SearchIndex> index(new SearchIndex);
  index->path_ = path;
  try {
    if (access == Access::write) {
      index->writer_ = std::make_unique<Writer>(openForWriting(path, index->made_), true);
    } else if (!exists(path)) {
      return nullptr;
    }
    sqlite::Database reader(path, access == Access::write);
    if (layoutOf(reader) != kIndexLayout) return nullptr;
    index->reader_ = std::make_unique<Reader>(std::move(reader));
  } catch (const sqlite::Error&) {
    return nullptr;
  }
  return index;
}

void SearchIndex::discard(const std::string& path) { removeIndexFiles(path); }

bool SearchIndex::holdsComplete(const std::string& path) {
  if (!exists(path)) return false;
  try {
    sqlite::Database db(path, true);
    if (layoutOf(db) != kIndexLayout) return false;
    sqlite::Statement complete(db, "SELECT value FROM meta WHERE key='complete'");
    return complete.step() && complete.text(0) == "1";
  } catch (const sqlite::Error&) {
    return false;
  }
}

std::unique_ptr<SearchIndex> SearchIndex::build(const std::string& path) {
  std::unique_ptr<SearchIndex> index(new SearchIndex);
  index->path_ = path;
  index->building_ = buildingPath(path);
  index->made_ = true;
  removeIndexFiles(index->building_);
  try {
    sqlite::Database db(index->building_, true);
    configureBuild(db);
    makeTables(db);
    db.exec(kBuildWordBuffer);
    index->writer_ = std::make_unique<Writer>(std::move(db), false);
  } catch (const sqlite::Error&) {
    removeIndexFiles(index->building_);
    return nullptr;
  }
  return index;
}

bool SearchIndex::publish(std::unique_ptr<SearchIndex> built, const std::atomic<bool>* stop) {
  const std::string from = built->building_, to = built->path_;
  try {
    built->writer_->indexEveryText(stop);
    built->writer_->db.exec(kUsualWordBuffer);
  } catch (const sqlite::Error&) {
    abandon(std::move(built));
    return false;
  }
  built.reset();  // closed: everything written is in the file
  // The log of the file replaced would be read into this one.
  removeIndexFiles(to);
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  removeIndexFiles(from);
  return false;
}

void SearchIndex::abandon(std::unique_ptr<SearchIndex> built) {
  const std::string file = built->building_;
  built.reset();
  removeIndexFiles(file);
}

SearchIndex::~SearchIndex() = default;

bool SearchIndex::failed(const std::exception& e) {
  if (const auto* error = dynamic_cast<const sqlite::Error*>(&e); error && error->damaged())
    damaged_ = true;
  return false;
}

void SearchIndex::settle() {
  std::lock_guard lock(writeMutex_);
  if (!writer_) return;
  try {
    writer_->db.exec("PRAGMA cache_size=-2048");
    sqlite3_db_release_memory(writer_->db.handle());
  } catch (const std::exception& e) {
    failed(e);
  }
}

bool SearchIndex::complete() {
  std::lock_guard lock(readMutex_);
  if (!reader_) return false;  // a build
  try {
    sqlite::Statement query(reader_->db, "SELECT value FROM meta WHERE key='complete'");
    return query.step() && query.text(0) == "1";
  } catch (const std::exception& e) {
    return failed(e);
  }
}

void SearchIndex::setComplete() {
  std::lock_guard lock(writeMutex_);
  try {
    writer_->db.exec("INSERT OR REPLACE INTO meta(key, value) VALUES('complete', '1')");
  } catch (const std::exception& e) {
    failed(e);
  }
}

bool SearchIndex::indexChannel(const IndexedChannel& channel, const clsRSS* document,
                               const std::optional<IndexStamp>& stamp) {
  Batch batch(*this);
  return batch.index(channel, document, stamp) && batch.commit();
}

bool SearchIndex::applyMarks(const std::string& cachePath, const std::vector<IndexedNews>& news,
                             const IndexStamp& before, const IndexStamp& after) {
  std::lock_guard lock(writeMutex_);
  try {
    sqlite::Transaction transaction(writer_->db);
    if (!writer_->applyMarks(cacheFileName(cachePath), news, before, after)) return false;
    transaction.commit();
    return true;
  } catch (const std::exception& e) {
    return failed(e);
  }
}

bool SearchIndex::removeChannel(const std::string& cachePath) {
  Batch batch(*this);
  return batch.remove(cachePath) && batch.commit();
}

std::optional<IndexStamp> SearchIndex::stampOf(const std::string& cachePath) {
  std::lock_guard lock(writeMutex_);
  try {
    return writer_->stampOf(cacheFileName(cachePath));
  } catch (const std::exception& e) {
    failed(e);
    return std::nullopt;
  }
}

std::vector<std::string> SearchIndex::cacheFiles() {
  std::lock_guard lock(writeMutex_);
  try {
    return writer_->cacheFiles();
  } catch (const std::exception& e) {
    failed(e);
    return {};
  }
}

SearchIndex::Batch::Batch(SearchIndex& index) : index_(index), lock_(index.writeMutex_) {
  try {
    index_.writer_->db.exec("BEGIN IMMEDIATE");
  } catch (const std::exception& e) {
    open_ = index_.failed(e);
  }
}

SearchIndex::Batch::~Batch() {
  if (!open_) return;
  try {
    index_.writer_->db.exec("ROLLBACK");
  } catch (const std::exception&) {
    // SQLite rolled back by itself.
  }
}

bool SearchIndex::Batch::fail(const std::exception& e) {
  try {
    index_.writer_->db.exec("ROLLBACK");
  } catch (const std::exception&) {
    // SQLite rolled back by itself.
  }
  open_ = false;
  return index_.failed(e);
}

bool SearchIndex::Batch::index(const IndexedChannel& channel, const clsRSS* document,
                               const std::optional<IndexStamp>& stamp) {
  if (!open_) return false;
  try {
    index_.writer_->indexChannel(channel, document,
                                 stamp ? *stamp : IndexStamp::of(channel.cachePath));
    return true;
  } catch (const std::exception& e) {
    return fail(e);
  }
}

bool SearchIndex::Batch::index(const IndexedChannel& channel, const clsRSS& document,
                               const IndexStamp& stamp, const std::vector<IndexedNews>& news,
                               const std::vector<IndexedText>& texts) {
  if (!open_) return false;
  try {
    index_.writer_->indexChannel(channel, document, stamp, news, &texts);
    return true;
  } catch (const std::exception& e) {
    return fail(e);
  }
}

bool SearchIndex::Batch::remove(const std::string& cachePath) {
  if (!open_) return false;
  try {
    index_.writer_->removeChannel(cacheFileName(cachePath));
    return true;
  } catch (const std::exception& e) {
    return fail(e);
  }
}

bool SearchIndex::Batch::commit() {
  if (!open_) return false;
  try {
    index_.writer_->db.exec("COMMIT");
    open_ = false;
    return true;
  } catch (const std::exception& e) {
    return fail(e);
  }
}

std::optional<std::vector<SearchHit>> SearchIndex::search(const SearchRequest& request) {
  std::lock_guard lock(readMutex_);
  if (!reader_) return std::nullopt;
  try {
    return reader_->search(request);
  } catch (const std::exception& e) {
    failed(e);
    return std::nullopt;
  }
}

std::optional<std::size_t> SearchIndex::count(const SearchRequest& request) {
  std::lock_guard lock(readMutex_);
  if (!reader_) return std::nullopt;
  try {
    return reader_->count(request);
  } catch (const std::exception& e) {
    failed(e);
    return std::nullopt;
  }
}

}  // namespace zp
