// The HTML parser's work stays bounded whatever a feed writes: texts nested
// deeper than browsers build are read without their tags (everything else
// keeps its markup), and a list row reads only the start of its text.
#include <gtest/gtest.h>

#include "feed/HtmlNesting.h"
#include "feed/HtmlSanitizer.h"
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

TEST(HtmlNesting, CountsWhatNestsOnly) {
  const struct {
    const char* name;
    std::string html;
    bool tooDeep;
  } cases[] = {
      {"as_deep_as_browsers_build", repeat("<div>", kMaxHtmlNesting), false},
      {"one_deeper", repeat("<div>", kMaxHtmlNesting + 1), true},
      {"upper_case_names", repeat("<DIV class=a>", kMaxHtmlNesting + 1), true},
      {"closed_elements", repeat("<div>x</div>", 2000), false},
      {"end_tags_count_down", repeat("<div>", 400) + repeat("</div>", 400) + repeat("<div>", 400),
       false},
      {"siblings_close_their_kind", repeat("<p>a<li>b<td>c<option>d<dd>e", 2000), false},
      {"void_elements", repeat("<br><img src=a.png><hr/>", 2000), false},
      {"slash_does_not_close_html", repeat("<div/>", kMaxHtmlNesting + 1), true},
      {"unclosed_formatting", repeat("<b>", kMaxHtmlNesting + 1), true},
      {"comments_and_text", repeat("<!-- x --> 3 < 4 <?pi?>", 2000), false},
      // The parser reopens the 500 <b> (distinct, so none is merged) in
      // every paragraph after the </div>.
      {"formatting_reopened_in_every_block",
       "<div>" + repeat("<b id=x>", 500) + "</div>" + repeat("<p>x", 2001), true},
      {"formatting_closed_before_the_blocks",
       "<div>" + repeat("<b id=x>", 500) + repeat("</b>", 500) + "</div>" + repeat("<p>x", 200000),
       false},
      {"a_few_left_open_in_a_long_article", repeat("<font>", 5) + repeat("<p>a <i>b</i>", 60000),
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(nestsTooDeep(c.html), c.tooDeep) << c.name;
}

TEST(HtmlNesting, ADeepTextKeepsItsWordsAndLosesItsTags) {
  EXPECT_EQ(withoutTags("<p>a<b class=\"x\">b</b></p>3 < 4<br/>c <i>d</i>"), "a b 3 < 4 c d");

  const std::string deep =
      repeat("<div>", 200000) + "<b>deep</b> &amp; text" + repeat("</div>", 200000);
  const std::string sanitized = sanitizeHtml(deep, "https://example.com/");
  EXPECT_EQ(sanitized.find("<div"), std::string::npos);
  EXPECT_NE(sanitized.find("deep &amp; text"), std::string::npos) << sanitized.substr(0, 200);
  EXPECT_EQ(sanitizeHtml(sanitized, "https://example.com/"), sanitized);
  EXPECT_EQ(htmlToPlainText(deep), "deep & text");

  // Nesting within the bound keeps the markup.
  const std::string nested = repeat("<div>", 100) + "<b>kept</b>" + repeat("</div>", 100);
  EXPECT_NE(sanitizeHtml(nested, "https://example.com/").find("<b>kept</b>"), std::string::npos);
  EXPECT_EQ(htmlToPlainText(nested), "kept");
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
