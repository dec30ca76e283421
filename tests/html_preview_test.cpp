// The start of a news text that a list row reads: bounded in bytes and in
// tags, whatever the feed wrote, and never cut inside a character.
#include <gtest/gtest.h>

#include "feed/HtmlText.h"
#include "support/Utf8Check.h"

namespace zp {
namespace {

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(PreviewStart, ReadsABoundedStart) {
  const std::string manyTags = repeat("<b>x</b>", 600) + "late";
  const struct {
    const char* name;
    std::string html;
    std::size_t kept;
  } cases[] = {
      {"short_text_whole", "<p>Short <i>news</i></p>", 24},
      {"long_text_cut_at_the_byte_bound", std::string(kPreviewBytes + 10, 'x'), kPreviewBytes},
      // 500 times "<b>x</b>" hold 1,000 tags; the 1,001st "<" follows.
      {"many_tags_cut_before_the_1001st", manyTags, 500 * 8},
      {"deep_nesting_cut_at_the_tag_bound", repeat("<div>", 200000) + "text", 5 * kPreviewTags},
      // "a" then two-byte characters: the byte bound falls inside one.
      {"never_inside_a_character", "a" + repeat("\xC3\xA9", kPreviewBytes), kPreviewBytes - 1},
  };
  for (const auto& c : cases) {
    const std::string_view start = previewStart(c.html);
    EXPECT_EQ(start.size(), c.kept) << c.name;
    EXPECT_EQ(start, std::string_view(c.html).substr(0, c.kept)) << c.name;
    EXPECT_TRUE(test::isValidUtf8(start)) << c.name;
  }
  EXPECT_EQ(htmlToPlainText(previewStart(manyTags)).find("late"), std::string::npos);
}

}  // namespace
}  // namespace zp
