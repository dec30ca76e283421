/*
 * Borrows SQLite FTS5's unicode61 tokenizer from a private in-memory connection and runs text
 * through it. Each WordFolder builds one Tokenizer at construction. words, wordsAt and
 * appendSpaced differ only in the visitor they hand to that Tokenizer's tokenize. threadWordFolder
 * gives each thread a single folder of its own, and spacedWords uses it to build a blank-framed
 * string of the folded words.
 */
#include "search/WordFolding.h"

#include <sqlite3.h>

#include <stdexcept>

namespace zp {

// The tokenizer lives in a connection of its own (":memory:"), which FTS5
// needs to hand its API out.
struct WordFolder::Tokenizer {
  sqlite3* db = nullptr;
  fts5_tokenizer methods{};
  Fts5Tokenizer* instance = nullptr;

  Tokenizer() {
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
      fail("cannot open SQLite");
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    // FTS5 hands out its API only through this query: binding a pointer of type "fts5_api_ptr" to
    // fts5() makes the step fill api.
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
      fail("SQLite has no FTS5");
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    void* context = nullptr;
    // api stays null when the step did not fill it, so the null check also covers a failed step.
    if (!api || api->xFindTokenizer(api, "unicode61", &context, &methods) != SQLITE_OK)
      fail("SQLite has no unicode61 tokenizer");
    // These options must match kIndexTokenizer, or a query would fold words differently from the
    // index.
    const char* options[] = {"remove_diacritics", "2"};
    if (methods.xCreate(context, options, 2, &instance) != SQLITE_OK)
      fail("cannot make the tokenizer");
  }
  ~Tokenizer() {
    if (instance) methods.xDelete(instance);
    sqlite3_close(db);
  }
  // The constructor is the only caller; the destructor does not run when the constructor throws,
  // so the connection is closed here.
  [[noreturn]] void fail(const char* why) {
    sqlite3_close(db);
    throw std::runtime_error(why);
  }

  template <class Visit>
  void tokenize(std::string_view text, Visit& visit) {
    if (text.empty()) return;
    // The lambda captures nothing, so it converts to the C function pointer; the visitor travels
    // through context instead. start and end are byte offsets into text.
    auto callback = [](void* context, int, const char* token, int length, int start, int end) {
      (*static_cast<Visit*>(context))(std::string_view(token, static_cast<size_t>(length)),
                                      static_cast<size_t>(start), static_cast<size_t>(end));
      return SQLITE_OK;
    };
    methods.xTokenize(instance, &visit, FTS5_TOKENIZE_DOCUMENT, text.data(),
                      static_cast<int>(text.size()), callback);
  }
};

WordFolder::WordFolder() : tokenizer_(std::make_unique<Tokenizer>()) {}
WordFolder::~WordFolder() = default;

std::vector<std::string> WordFolder::words(std::string_view text) {
  std::vector<std::string> out;
  auto visit = [&out](std::string_view word, size_t, size_t) { out.emplace_back(word); };
  tokenizer_->tokenize(text, visit);
  return out;
}

std::vector<WordFolder::Word> WordFolder::wordsAt(std::string_view text) {
  std::vector<Word> out;
  auto visit = [&out](std::string_view word, size_t start, size_t end) {
    out.push_back({std::string(word), start, end});
  };
  tokenizer_->tokenize(text, visit);
  return out;
}

void WordFolder::appendSpaced(std::string_view text, std::string& out) {
  auto visit = [&out](std::string_view word, size_t, size_t) {
    out.append(word);
    out += ' ';
  };
  tokenizer_->tokenize(text, visit);
}

WordFolder& threadWordFolder() {
  thread_local WordFolder folder;
  return folder;
}

std::string spacedWords(std::string_view text) {
  // The leading blank lets " word" match the first word's start as well as any later one.
  std::string out = " ";
  threadWordFolder().appendSpaced(text, out);
  return out;
}

}  // namespace zp
