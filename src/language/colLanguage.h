#pragma once
// The catalogue of interface texts. Every text the program shows has a
// built-in Spanish form that the caller supplies; the language file may
// replace it. A text is addressed by a section (the window's or list's class
// name, e.g. "frmMain") and an entry number, stored in the file as the key
// "Title" followed by the number. Sections are read on their first request and
// kept for the rest of the run.
//
// Not thread-safe: the program asks for its texts from the window's thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/clsLanguage.h"

namespace zp {

class IniFile;

class colLanguage {
  struct Slot {
    std::string strKey;  // empty when added without a key
    std::unique_ptr<clsLanguage> entry;
  };

 public:
  // Walks the entries in order, as const clsLanguage&.
  class const_iterator {
   public:
    using value_type = clsLanguage;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    explicit const_iterator(std::vector<Slot>::const_iterator at) : at_(at) {}
    const clsLanguage& operator*() const { return *at_->entry; }
    const clsLanguage* operator->() const { return at_->entry.get(); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(at_++); }
    bool operator==(const const_iterator&) const = default;

   private:
    std::vector<Slot>::const_iterator at_;
  };

  // Accepts the language file when its key "Version" in section strKeyApp
  // equals strVersion exactly. Otherwise (a missing file or section included)
  // returns false, leaves the message "No es un archivo de lenguaje correcto"
  // for ErrorMessage, and every later request yields its built-in text.
  bool initLanguage(const std::string& strNewFileName, const std::string& strKeyApp,
                    const std::string& strVersion);

  // The text of entry intIndex of strSection (section name trimmed, any letter
  // case), or strDefault when the file has none or an empty one. In the result
  // every backslash-n pair becomes CR LF, in the built-in text as well.
  std::string searchItem(std::string_view strSection, int intIndex, std::string_view strDefault);

  // searchItem with the placeholders filled: element k (from 0) of arrStrParam
  // replaces every "%" followed by k + 1, in order. "%1" is replaced before
  // "%10" is looked at, so "%10" becomes the first element followed by "0".
  std::string searchItemValue(std::string_view strSection, int intIndex,
                              std::string_view strDefault,
                              const std::vector<std::string>& arrStrParam);

  // The message left by the last failed initLanguage; reading it empties it.
  std::string ErrorMessage();

  // Appends an entry, owned by the catalogue until removed. strKey makes it
  // reachable by Item(key) when not empty; keys are compared without regard to
  // letter case, like those of the program's other collections. Returns the
  // new entry, or nullptr (nothing added) when strKey is already in use.
  clsLanguage* Add(std::string strType, std::string strName, std::string strValue,
                   std::string strKey = {});
  // The entry at 1-based position, or with that key; nullptr when there is
  // none. The pointer is valid until that entry is removed.
  clsLanguage* Item(int position);
  clsLanguage* Item(std::string_view strKey);
  int Count() const { return static_cast<int>(entries_.size()); }
  // Removes and destroys one entry; false when there is none at that place.
  bool Remove(int position);
  bool Remove(std::string_view strKey);
  // Removes every entry, from the last to the first.
  void Clear();

  const_iterator begin() const { return const_iterator(entries_.begin()); }
  const_iterator end() const { return const_iterator(entries_.end()); }

 private:
  std::string readProfileString(const IniFile& file, std::string_view section, std::string_view key,
                                std::string_view strDefault) const;
  // section: trimmed and upper-cased.
  void loadSection(const std::string& section);
  bool isSectionLoaded(const std::string& section) const;
  std::vector<Slot>::iterator findKey(std::string_view strKey);

  std::vector<Slot> entries_;
  std::string strFileName_;  // empty until initLanguage accepted a file
  std::string strErrorMessage_;
};

// The process-wide catalogue, created on first use and kept for the run.
colLanguage& objLanguage();

}  // namespace zp
