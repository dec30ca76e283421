// The UTF-8 check that decides how a fetched feed is read and how its
// texts are written out.
#include <gtest/gtest.h>

#include <string>

#include "base/TextEncoding.h"

namespace zp {
namespace {

TEST(TextEncoding, Utf8IsWellFormedAsUnicodeDefinesIt) {
  const std::string ascii(19, 'a');  // more than two words of eight bytes
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
  } cases[] = {
      {"empty", "", true},
      {"ASCII", ascii, true},
      {"two, three and four bytes", "\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80", true},
      {"the last of each length", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true},
      {"a character across the end of a word", "abcdefg\xC3\xA9" + ascii, true},
      {"a stray byte after whole words", ascii + "\x80", false},
      {"a continuation byte first", "\x80" + ascii, false},
      {"an overlong two-byte form", "\xC0\xAF", false},
      {"an overlong ASCII in two bytes", "\xC1\xBF", false},
      {"an overlong three-byte form", "\xE0\x9F\xBF", false},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a lead byte that has no use", "\xF5\x80\x80\x80", false},
      {"cut off at the end", ascii + "\xE2\x80", false},
      {"a missing continuation", "\xE2\x28\xA1", false},
      {"windows-1252 text", "caf\xE9 \x93quoted\x94", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

}  // namespace
}  // namespace zp
