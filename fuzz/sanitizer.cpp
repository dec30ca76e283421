// The HTML sanitiser on any bytes: its output must be valid UTF-8 and read
// back as written, so that sanitising it again changes nothing; its text
// reads the same with or without the parser. The first byte
// picks the base URL, so resolution against odd bases gets fuzzed as well.
#include <iterator>

#include "FuzzSupport.h"
#include "feed/HtmlSanitizer.h"
#include "feed/HtmlText.h"
#include "support/Utf8Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr std::string_view kBases[] = {"https://example.com/news/item.html",
                                                "",
                                                "https://a%FF/b/",
                                                "http://[::1]:8080/x?y#z",
                                                "file:///home/u/feed.xml",
                                                "https://ex ample.com/\xC3\xA4/"};
  std::string_view html = zp::fuzz::asText(data, size);
  std::string_view base = kBases[size > 0 ? data[0] % std::size(kBases) : 0];

  std::string once = zp::sanitizeHtml(html, base);
  if (!zp::test::isValidUtf8(once)) zp::fuzz::fail("sanitised output is not UTF-8", once);
  std::string twice = zp::sanitizeHtml(once, base);
  if (twice != once) zp::fuzz::fail("sanitising the output again changes it", once, twice);

  std::string plain = zp::htmlToPlainText(html);
  if (!zp::test::isValidUtf8(plain)) zp::fuzz::fail("plain text is not UTF-8", plain);
  // The one-pass reading of plain HTML gives what the parser gives.
  std::string parsed = zp::htmlToPlainTextByParser(html);
  if (parsed != plain)
    zp::fuzz::fail("the one-pass reading differs from the parser's", plain, parsed);
  return 0;
}
