#include "language/IniFile.h"

#include "base/TextEncoding.h"
#include "base/FileHelpers.h"

namespace zp {
namespace {

// Drops one pair of matching quotes around a value, as the Windows reader of
// this format does; it is the only way a value can keep outer blanks.
std::string_view unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The first max characters of a UTF-8 text.
std::string_view cutCharacters(std::string_view utf8, size_t max) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    bool startsCharacter = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    if (startsCharacter && count++ == max) return utf8.substr(0, i);
  }
  return utf8;
}

}  // namespace

IniFile::IniFile(const std::string& path) {
  if (path.empty()) return;
  parse(toUtf8Guessing(readWholeFile(path)));
}

void IniFile::parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte order mark
  Keys* section = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.rfind(']');
      if (close == std::string_view::npos) continue;
      section = &sections_[comparable(line.substr(1, close - 1))];
      continue;
    }
    size_t equals = line.find('=');
    if (section == nullptr || equals == std::string_view::npos) continue;
    std::string_view value = unquote(trimBlanks(line.substr(equals + 1)));
    section->emplace(comparable(line.substr(0, equals)),
                     std::string(cutCharacters(value, kMaxValueLength)));
  }
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
  auto foundSection = sections_.find(comparable(section));
  if (foundSection == sections_.end()) return std::string(fallback);
  auto foundKey = foundSection->second.find(comparable(key));
  if (foundKey == foundSection->second.end()) return std::string(fallback);
  return foundKey->second;
}

}  // namespace zp
