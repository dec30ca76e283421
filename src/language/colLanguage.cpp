/*
 * Implements the catalogue declared in colLanguage.h. initLanguage checks the file's version and,
 * only on success, remembers its path. searchItem loads a requested section on first use, reading
 * "Title1", "Title2" and so on from one parse of the file, adds them as entries, then scans all
 * entries for the section and name. Entries sit in a vector of slots with optional keys, found by
 * a linear search that ignores letter case.
 */
#include "language/colLanguage.h"

#include <exception>

#include "base/TextEncoding.h"
#include "language/IniFile.h"

namespace zp {
namespace {

// Left for ErrorMessage when the version check fails.
constexpr std::string_view kNotALanguageFile = "No es un archivo de lenguaje correcto";
// Default of a key read while loading a section: marks the end of the section.
constexpr std::string_view kEndOfSection = "@@";

// Every occurrence of from replaced, left to right; the inserted text is not
// searched again.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // Example: text "a\\nb", from "\\n", to CR LF: the match at 1 appends "a" and CR LF, start moves
  // to 3, and the tail "b" is appended.
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string_view::npos;
       start = at + from.size()) {
    out.append(text.substr(start, at - start)).append(to);
  }
  return out.append(text.substr(start));
}

std::string keyName(int intIndex) { return "Title" + std::to_string(intIndex); }

}  // namespace

bool colLanguage::initLanguage(const std::string& strNewFileName, const std::string& strKeyApp,
                               const std::string& strVersion) {
  try {
    IniFile file(strNewFileName);
    // A missing file, section or key reads as "", so it is accepted only when strVersion is empty
    // too.
    if (readProfileString(file, strKeyApp, "Version", "") != strVersion) {
      strErrorMessage_ = kNotALanguageFile;
      return false;
    }
    // Until this succeeds strFileName_ stays empty; IniFile("") parses nothing, so every section
    // loads no entries and each request falls back to its built-in text.
    strFileName_ = strNewFileName;
    return true;
  } catch (const std::exception& error) {
    strErrorMessage_ = error.what();
    return false;
  }
}

std::string colLanguage::searchItem(std::string_view strSection, int intIndex,
                                    std::string_view strDefault) {
  std::string value;
  try {
    std::string name = comparable(keyName(intIndex));
    std::string section = comparable(strSection);
    // A section with no entries in the file adds none, so it counts as not loaded and the file is
    // parsed again on each request for it.
    if (!isSectionLoaded(section)) loadSection(section);
    for (const clsLanguage& entry : *this) {
      // No break: if a name appears more than once, the last entry wins.
      if (entry.strType == section && entry.strName == name) value = entry.strValue;
    }
  } catch (const std::exception&) {
    value.clear();  // a text that cannot be read is a missing text
  }
  // An empty value in the file counts as missing.
  if (value.empty()) value = strDefault;
  return replaceAll(value, "\\n", "\r\n");
}

std::string colLanguage::searchItemValue(std::string_view strSection, int intIndex,
                                         std::string_view strDefault,
                                         const std::vector<std::string>& arrStrParam) {
  std::string result = searchItem(strSection, intIndex, strDefault);
  for (size_t k = 0; k < arrStrParam.size(); ++k) {
    std::string marker = std::to_string(k + 1);
    // With two parameters, "%1" is replaced in the whole text before "%2" is searched.
    marker.insert(marker.begin(), '%');  // gcc 12 warns wrongly about "%" + text at -O3
    result = replaceAll(result, marker, arrStrParam[k]);
  }
  return result;
}

std::string colLanguage::ErrorMessage() {
  std::string message = std::move(strErrorMessage_);
  // Gives the moved-from string a known empty state.
  strErrorMessage_.clear();
  return message;
}

clsLanguage* colLanguage::Add(std::string strType, std::string strName, std::string strValue,
                              std::string strKey) {
  // Entries without a key never collide with each other.
  if (!strKey.empty() && findKey(strKey) != entries_.end()) return nullptr;
  auto entry = std::make_unique<clsLanguage>(
      clsLanguage{std::move(strType), std::move(strName), std::move(strValue)});
  entries_.push_back(Slot{std::move(strKey), std::move(entry)});
  return entries_.back().entry.get();
}

clsLanguage* colLanguage::Item(int position) {
  // Positions are 1-based: 1 is entries_[0].
  if (position < 1 || position > Count()) return nullptr;
  return entries_[position - 1].entry.get();
}

clsLanguage* colLanguage::Item(std::string_view strKey) {
  auto found = findKey(strKey);
  return found == entries_.end() ? nullptr : found->entry.get();
}

bool colLanguage::Remove(int position) {
  if (position < 1 || position > Count()) return false;
  entries_.erase(entries_.begin() + (position - 1));
  return true;
}

bool colLanguage::Remove(std::string_view strKey) {
  auto found = findKey(strKey);
  if (found == entries_.end()) return false;
  entries_.erase(found);
  return true;
}

void colLanguage::Clear() {
  while (!entries_.empty()) entries_.pop_back();
}

std::string colLanguage::readProfileString(const IniFile& file, std::string_view section,
                                           std::string_view key,
                                           std::string_view strDefault) const {
  return file.value(section, key, strDefault);
}

void colLanguage::loadSection(const std::string& section) {
  IniFile file(strFileName_);  // one read of the file for the whole section
  for (int n = 1;; ++n) {
    // Numbers must be consecutive: with Title1, Title2 and Title4 only the first two load. A value
    // that is literally "@@" also ends the section.
    std::string value = readProfileString(file, section, keyName(n), kEndOfSection);
    if (value == kEndOfSection) return;
    Add(section, comparable(keyName(n)), std::move(value));
  }
}

bool colLanguage::isSectionLoaded(const std::string& section) const {
  for (const clsLanguage& entry : *this) {
    if (entry.strType == section) return true;
  }
  return false;
}

std::vector<colLanguage::Slot>::iterator colLanguage::findKey(std::string_view strKey) {
  // Entries added without a key are never found by key.
  if (strKey.empty()) return entries_.end();
  std::string wanted = upperCase(strKey);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (upperCase(it->strKey) == wanted) return it;
  }
  return entries_.end();
}

colLanguage& objLanguage() {
  // Built on first call.
  static colLanguage catalogue;
  return catalogue;
}

}  // namespace zp
