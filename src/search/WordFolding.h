#pragma once
// The words of a text as the search index sees them: SQLite's FTS5 "unicode61"
// tokenizer with diacritics removed (remove_diacritics 2), which folds letter
// case and accents (é = e, Ü = u). The queries and the matcher over rows in
// memory fold through the very tokenizer the index uses, so that a word is
// found or not found the same way everywhere.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

// The tokenizer's options, as the index's table declares them.
inline constexpr const char* kIndexTokenizer = "unicode61 remove_diacritics 2";

class WordFolder {
 public:
  WordFolder();
  ~WordFolder();
  WordFolder(const WordFolder&) = delete;
  WordFolder& operator=(const WordFolder&) = delete;

  // The folded words, in order.
  std::vector<std::string> words(std::string_view text);
  // Each folded word with where it stands in text (bytes [start, end)).
  struct Word {
    std::string folded;
    std::size_t start, end;
  };
  std::vector<Word> wordsAt(std::string_view text);
  // Appends the folded words to out, each followed by a blank; out should
  // start with a blank, so that " word" finds a word's start and " word "
  // the whole word.
  void appendSpaced(std::string_view text, std::string& out);

 private:
  struct Tokenizer;
  std::unique_ptr<Tokenizer> tokenizer_;
};

// A folder of the calling thread's own: a tokenizer keeps a buffer, so one
// is never shared between threads.
WordFolder& threadWordFolder();

// " w1 w2 ... " of text, through threadWordFolder().
std::string spacedWords(std::string_view text);

}  // namespace zp
