/*
 * Wraps the SQLite handles the index uses so that each is released by its owner and every failing
 * call throws Error. A Database owns one connection, and a Statement is prepared on it. The
 * Statement keeps a pointer to that Database to report its own errors, so it must not outlive it.
 * A Statement is stepped until it returns false, at which point it has already been reset for its
 * next use. A Transaction begins on construction and is rolled back when it goes unless commit()
 * succeeded first.
 */
#include "search/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace zp::sqlite {

bool Error::damaged() const {
  // With extended codes turned on, the low 8 bits hold the primary code, so an extended corrupt
  // code still counts as damaged.
  const int primary = code_ & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Database::Database(const std::string& path, bool writable) {
  const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  // NOMUTEX leaves the connection unserialized, so only one thread may use it at a time.
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) fail(code);
  // From here on, both code() and the codes read in fail() carry the extended code, not only the
  // primary one.
  sqlite3_extended_result_codes(db_, 1);
  // A writer of the other program holds the file for a moment only.
  sqlite3_busy_timeout(db_, 10'000);
}

Database::~Database() { sqlite3_close_v2(db_); }

// The moved-from object holds null, and sqlite3_close_v2 on null does nothing.
Database::Database(Database&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
  // The old handle passes to other and is closed when other goes.
  std::swap(db_, other.db_);
  return *this;
}

void Database::fail(int code) const {
  // The connection's own message is more precise than the generic text for the code, but it is
  // only available when a handle exists.
  std::string what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  // A call that passes SQLITE_OK takes the connection's last extended error code as its code.
  if (db_ && code == SQLITE_OK) code = sqlite3_extended_errcode(db_);
  throw Error(code, what);
}

void Database::exec(const char* sql) {
  if (const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
    fail(code);
}

Statement::Statement(const Database& db, std::string_view sql) : db_(&db) {
  // The length is passed, so sql need not end in a NUL; PERSISTENT marks a statement that is kept
  // and reused.
  const int code = sqlite3_prepare_v3(db.handle(), sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (code != SQLITE_OK) db.fail(code);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  std::swap(db_, other.db_);
  std::swap(statement_, other.statement_);
  return *this;
}

Statement& Statement::bind(int at, std::int64_t value) {
  if (const int code = sqlite3_bind_int64(statement_, at, value); code != SQLITE_OK)
    db_->fail(code);
  return *this;
}

Statement& Statement::bind(int at, std::string_view text) {
  const int code =
      sqlite3_bind_text64(statement_, at, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) db_->fail(code);
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  // The reset happens on both done and error, so the next step starts again from the beginning;
  // reset keeps the bindings.
  sqlite3_reset(statement_);
  if (code != SQLITE_DONE) db_->fail(code);
  return false;
}

void Statement::run() {
  // Any rows the statement does return are stepped over and dropped.
  while (step()) {
  }
}

void Statement::reset() { sqlite3_reset(statement_); }

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string_view Statement::text(int column) const {
  // A NULL column gives a null pointer and becomes an empty view; a non-null view is valid only
  // until the next step or reset.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text
             ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
             : std::string_view();
}

// IMMEDIATE takes the write lock at BEGIN, so waiting under the busy timeout happens here rather
// than at a later write.
Transaction::Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // A committed transaction leaves nothing to undo.
  if (!open_) return;
  try {
    db_.exec("ROLLBACK");
  } catch (const Error&) {
    // Nothing left to undo: SQLite rolled back itself.
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // This is cleared only after COMMIT succeeds; if COMMIT throws, the destructor still tries a
  // rollback.
  open_ = false;
}

}  // namespace zp::sqlite
