#pragma once
// The little of SQLite's C interface the search index uses, owned and
// checked: a statement resets itself after each use, an error throws
// SqliteError with SQLite's code and words.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zp::sqlite {

class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  // The file is not a database, or a damaged one.
  bool damaged() const;

 private:
  int code_;
};

class Database {
 public:
  Database() = default;
  // Throws Error when the file cannot be opened.
  Database(const std::string& path, bool writable);
  ~Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;

  sqlite3* handle() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }
  // Runs statements that return nothing.
  void exec(const char* sql);
  [[noreturn]] void fail(int code) const;

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement() = default;
  Statement(const Database& db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;

  // Parameters count from 1; a text is copied.
  Statement& bind(int at, std::int64_t value);
  Statement& bind(int at, std::string_view text);
  // True while a row is there; false at the end (the statement is then reset).
  bool step();
  // Runs a statement that returns no row.
  void run();
  void reset();
  std::int64_t integer(int column) const;
  std::string_view text(int column) const;

 private:
  const Database* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

// A transaction: committed by commit(), else rolled back when it goes.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void commit();

 private:
  Database& db_;
  bool open_ = true;
};

}  // namespace zp::sqlite
