#pragma once
// Reader of initialisation-style files: "[section]" lines, then "key=value"
// lines. The language file is the one file of the program in this format.
#include <map>
#include <string>
#include <string_view>

namespace zp {

class IniFile {
 public:
  // The longest value handed out, in characters; longer values are cut.
  static constexpr size_t kMaxValueLength = 4999;

  // Reads and parses the whole file at once. A file that is missing or cannot
  // be read behaves as an empty file; nothing is thrown for it. The bytes are
  // taken as UTF-8 when they are valid UTF-8, otherwise as ISO-8859-1.
  explicit IniFile(const std::string& path);

  // The value of key in section, or fallback when the file, the section or
  // the key is missing. Section and key names are compared trimmed and without
  // regard to letter case. The value comes back without the blanks around it
  // and without one pair of enclosing quotes (" or '), cut at kMaxValueLength
  // characters, in UTF-8. When a key occurs twice in a section, the first wins.
  std::string value(std::string_view section, std::string_view key,
                    std::string_view fallback) const;

 private:
  // Upper-cased key name -> value.
  using Keys = std::map<std::string, std::string, std::less<>>;

  void parse(std::string_view text);
  // Upper-cased section name -> its keys.
  std::map<std::string, Keys, std::less<>> sections_;
};

}  // namespace zp
