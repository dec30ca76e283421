// Reading a language file (Data/English.lng) from any bytes, as the catalogue
// does: the version check, then the texts of the sections the file names.
#include "FuzzSupport.h"
#include "language/IniFile.h"
#include "language/colLanguage.h"
#include "support/Utf8Check.h"

namespace {

void checkUtf8(const std::string& value) {
  if (!zp::test::isValidUtf8(value)) zp::fuzz::fail("a text read is not UTF-8", value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text = zp::fuzz::asText(data, size);
  const std::string& path = zp::fuzz::inputAsFile(text);
  zp::IniFile file(path);
  zp::colLanguage catalogue;
  catalogue.initLanguage(path, "Velmora", "1.0.0");
  (void)catalogue.ErrorMessage();

  // The first sections named in the file, asked for as the window asks.
  size_t from = 0;
  for (int sections = 0; sections < 4; ++sections) {
    size_t open = text.find('[', from);
    size_t close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos) break;
    std::string_view section = text.substr(open + 1, close - open - 1);
    for (int index = 0; index < 4; ++index) {
      checkUtf8(file.value(section, "Title" + std::to_string(index), ""));
      checkUtf8(catalogue.searchItemValue(section, index, "Texto %1", {"uno"}));
    }
    from = close + 1;
  }
  return 0;
}
