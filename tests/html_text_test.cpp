// HTML read as text: the one-pass reading that most news take gives what
// the parser gives, and leaves to the parser what it cannot read the same.
#include <gtest/gtest.h>

#include <filesystem>

#include "feed/FeedReader.h"
#include "feed/HtmlText.h"
#include "feed/clsRSS.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

// Each case is read twice, once in one pass and once by the parser, and both must give the
// expected text, so every case also holds the two readings to each other. For example
// "<p>One</p><p>Two</p>" gives "One Two": the paragraph boundary becomes one space and nothing is
// left at either end.
TEST(HtmlText, ReadsAsTheParserDoes) {
  const struct {
    const char* name;
    const char* html;
    const char* text;
  } cases[] = {
      {"paragraphs_apart", "<p>One</p><p>Two</p>", "One Two"},
      {"inline_tags_join_words", "Rus<b>t</b>y <a href=\"x\">link</a>s", "Rusty links"},
      {"quoted_gt_inside_attribute", "<a title=\"a>b\" href='c>d'>word</a>", "word"},
      {"unquoted_attribute_and_self_closing", "a<img src=x.png alt=y/>b<br/>c", "ab c"},
      {"references", "&amp; &lt;&gt; &quot;&apos; caf&#233; &#x263A;&nbsp;x",
       "& <> \"' café ☺\xC2\xA0x"},
      {"ampersand_of_the_text", "Fish & chips &1", "Fish & chips &1"},
      {"lone_less_than", "1 < 2 <3", "1 < 2 <3"},
      {"unclosed_paragraphs", "<p>a<p>b<div>c</div>d", "a b c d"},
      {"end_of_block_not_open_is_nothing", "a</div>b", "ab"},
      {"end_of_paragraph_not_open_is_a_break", "a</p>b", "a b"},
      {"list_items_close_each_other", "<ul><li>a<li>b</ul>c", "a b c"},
      {"list_item_end_outside_its_list", "<li>a<ul><li>b</li></ul>c</li>d", "a b c d"},
      {"definition_terms", "<dl><dt>a<dd>b<dt>c</dl>", "a b c"},
      {"heading_end_closes_any_heading", "<h1>a</h2>b", "a b"},
      {"misnested_inline", "<b>1<p>2</b>3</p>4", "1 23 4"},
      {"line_break_end_tag", "a</br>b</hr>c", "a bc"},
      {"white_space_folded", "  a \n\t b  <p> </p>  c ", "a b c"},
      // Left to the parser: the reading depends on its rules.
      {"table_text_moves_before_the_table", "<table>a<tr><td>b</td></tr></table>", "a b"},
      {"script_left_out", "a<script>var x = '<p>';</script>b", "ab"},
      {"comment_left_out", "a<!-- <p> -->b", "ab"},
      {"reference_without_semicolon", "AT&T &copy 2024 &eacute;", "AT&T © 2024 é"},
      {"numeric_reference_of_a_windows_byte", "&#150;", "–"},
      {"heading_inside_heading", "<h1><b>a<h2>b</h2>c</b></h1>d", "a b c d"},
      {"text_ends_inside_a_tag", "a<span class=\"x", "a"},
  };
  for (const auto& c : cases) {
    // The case's name goes into each failure message, because the same two lines check every case.
    EXPECT_EQ(htmlToPlainText(c.html), c.text) << c.name;
    EXPECT_EQ(htmlToPlainTextByParser(c.html), c.text) << c.name;
  }
}

// Every HTML text of the fuzz seeds and of the real-world feeds: both
// readings give the same text.
TEST(HtmlText, OnePassReadingGivesTheParsersTextOnRealAndFuzzedHtml) {
  std::vector<std::string> texts;
  // The fuzz seeds are required: directory_iterator throws if this folder is missing, and that
  // fails the test.
  const fs::path seeds = fs::path(ZP_SOURCE_DIR) / "fuzz" / "corpus" / "sanitizer";
  for (const auto& entry : fs::directory_iterator(seeds))
    texts.push_back(test::readFile(entry.path()));
  // The shared corpus is optional and lies beside the source tree; lexically_normal folds away the
  // "..".
  const fs::path corpus = (fs::path(ZP_SOURCE_DIR) / ".." / "shared" / "corpus").lexically_normal();
  if (fs::is_directory(corpus)) {
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
      clsRSS feed;
      // Files that readFeed does not accept are skipped rather than failing the test, so only
      // parsed items supply HTML.
      if (!readFeed(test::readFile(entry.path()), feed,
                    {.fetched = true, .address = "http://example.org/"})
               .isOk())
        continue;
      // The title, description and content of every item are each taken, empty ones included.
      for (const clsRSSChannel& channel : feed.objColChannels)
        for (const clsRSSItem& item : channel.objColItems)
          for (const std::string* html : {&item.strTitle, &item.strDescription, &item.strContent})
            texts.push_back(*html);
    }
  }
  // Stops the test if too few texts were found, so a lost corpus cannot let it pass on little
  // input.
  ASSERT_GT(texts.size(), 900u);
  int differ = 0;
  for (const std::string& html : texts) {
    const std::string fast = htmlToPlainText(html), parsed = htmlToPlainTextByParser(html);
    // Because of the short-circuit, differ grows only on a mismatch. Only the first five
    // mismatches are reported, each cut to 300 characters, to keep the log short.
    if (fast != parsed && ++differ <= 5)
      ADD_FAILURE() << "HTML: " << html.substr(0, 300) << "\n one pass: " << fast.substr(0, 300)
                    << "\n parser:   " << parsed.substr(0, 300);
  }
  // Checks the total count, so mismatches past the fifth still fail the test.
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace zp
