/*
 * Checks sanitizeHtml, which keeps feed HTML to an allow-list and resolves its URLs against a
 * base, and checks escapeHtml and escapeAttribute as well. Four case tables feed the tests:
 * hostile inputs with exact outputs and substrings that must be gone, benign inputs with exact
 * outputs, nesting that unwrapping would otherwise change, and odd fragments with no expected
 * output at all. The stability test runs every table's inputs and a blog post fixture through
 * twice, and requires valid UTF-8 and a second pass that changes nothing. Each table is a
 * function-local static, built on first use and shared by the tests that read it.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "feed/HtmlEscape.h"
#include "feed/HtmlNesting.h"
#include "feed/HtmlSanitizer.h"
#include "support/TestSupport.h"
#include "support/Utf8Check.h"

namespace zp {
namespace {

using namespace std::string_literals;

constexpr std::string_view kBase = "https://example.com/news/item.html";

// Lower-cases ASCII letters byte by byte. Each byte passes through unsigned char, because
// std::tolower on a negative char value is undefined, and non-ASCII bytes are negative where char
// is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// One hostile input with its whole expected output; forbidden lists substrings that must not
// appear in the output in any letter case.
struct HostileCase {
  const char* name;
  std::string input;
  std::string expected;
  // Must not appear in the output, compared without letter case.
  std::vector<std::string> forbidden;
};

const std::vector<HostileCase>& hostileCases() {
  // An empty expected output means everything goes, text included. A disallowed image vanishes
  // rather than losing its src, while a link with a bad href stays as <a>x</a> with its text. The
  // nul case uses the s suffix so that the string keeps the bytes after the nul; a plain literal
  // turned into std::string would stop at it.
  static const std::vector<HostileCase> cases = {
      {"script_element",
       "<p>a</p><script>alert(1)</script><p>b</p>",
       "<p>a</p><p>b</p>",
       {"script", "alert"}},
      {"script_unclosed_upper_case", "<SCRIPT>alert(1)", "", {"script", "alert"}},
      {"script_in_attribute_text",
       "<p title=\"<script>\">t</p>",
       "<p title=\"&lt;script&gt;\">t</p>",
       {"<script"}},
      {"escaped_tags_stay_text",
       "&lt;script&gt;alert(1)&lt;/script&gt;",
       "&lt;script&gt;alert(1)&lt;/script&gt;",
       {"<script"}},
      {"img_onerror",
       "<img src=\"x.png\" onerror=\"alert(1)\">",
       "<img src=\"https://example.com/news/x.png\">",
       {"onerror", "alert"}},
      {"onclick_onload_onmouseover",
       "<body onload=\"go()\"><a href=\"https://a.example/\" onclick=\"steal()\">x</a>"
       "<div onmouseover=\"steal()\">d</div>",
       "<a href=\"https://a.example/\">x</a><div>d</div>",
       {"onload", "onclick", "onmouse", "steal", "go()"}},
      {"quote_in_value_cannot_open_attribute",
       "<img src=\"a.png\" alt=\"&quot; onerror=&quot;alert(1)\">",
       "<img src=\"https://example.com/news/a.png\" alt=\"&quot; onerror=&quot;alert(1)\">",
       {"\" onerror"}},
      {"javascript_link",
       "<a href=\"javascript:alert(1)\">x</a>",
       "<a>x</a>",
       {"javascript", "href"}},
      {"javascript_mixed_case",
       "<a href=\"JaVaScRiPt:alert(1)\">x</a>",
       "<a>x</a>",
       {"javascript", "href"}},
      {"javascript_tab_inside",
       "<a href=\"java\tscript:alert(1)\">x</a>",
       "<a>x</a>",
       {"script", "href"}},
      {"javascript_entity_tab",
       "<a href=\"java&#x09;script:alert(1)\">x</a>",
       "<a>x</a>",
       {"script", "href"}},
      {"javascript_entity_newline",
       "<a href=\"java&NewLine;script&colon;alert(1)\">x</a>",
       "<a>x</a>",
       {"script", "href"}},
      {"javascript_entity_letters",
       "<a href=\"&#106;&#x61;&#X76;&#97;script&#58;alert(1)\">x</a>",
       "<a>x</a>",
       {"script", "href"}},
      {"javascript_leading_blanks_and_controls",
       "<a href=\" \n\t\x01\x1F javascript:alert(1)\">x</a>",
       "<a>x</a>",
       {"script", "href"}},
      {"javascript_nul_inside",
       "<a href=\"java\0script:alert(1)\">x</a>"s,
       "<a>x</a>",
       {"script", "href"}},
      {"vbscript_link", "<a href=\"vbscript:msgbox(1)\">x</a>", "<a>x</a>", {"vbscript", "href"}},
      {"data_link",
       "<a href=\"data:text/html;base64,PHNjcmlwdD4=\">x</a>",
       "<a>x</a>",
       {"data:", "href"}},
      {"data_image",
       "<img src=\"data:image/svg+xml,<svg onload=alert(1)>\" alt=\"i\">",
       "",
       {"data:", "img", "svg"}},
      {"file_link", "<a href=\"file:///etc/passwd\">x</a>", "<a>x</a>", {"file:", "passwd"}},
      {"file_image", "<img src=\"FILE:///C:/secret.png\" alt=\"s\">", "", {"file:", "img"}},
      {"drive_letter_path", "<img src=\"C:\\secret.png\">", "", {"secret", "img"}},
      {"mailto_image", "<img src=\"mailto:a@example.com\">", "", {"mailto", "img"}},
      {"srcset_dropped",
       "<img src=\"a.png\" srcset=\"javascript:alert(1) 1x\">",
       "<img src=\"https://example.com/news/a.png\">",
       {"srcset", "javascript"}},
      {"video_poster_and_file_src",
       "<video poster=\"javascript:alert(1)\" src=\"file:///x.mp4\" autoplay controls>v</video>",
       "<video controls=\"\">v</video>",
       {"javascript", "file:", "autoplay"}},
      {"blockquote_cite",
       "<blockquote cite=\"javascript:alert(1)\">q</blockquote>",
       "<blockquote>q</blockquote>",
       {"javascript", "cite="}},
      {"iframe",
       "<iframe src=\"https://evil.example/\">fallback</iframe><p>after</p>",
       "<p>after</p>",
       {"iframe", "evil", "fallback"}},
      {"frameset",
       "<frameset><frame src=\"https://evil.example/\"></frameset>",
       "",
       {"frame", "evil"}},
      {"object_embed_applet",
       "<object data=\"x.swf\"><param name=\"movie\" value=\"x.swf\"><embed src=\"x.swf\">"
       "</object><embed src=\"javascript:alert(1)\"><applet code=\"A.class\">j</applet>",
       "",
       {"object", "embed", "param", "swf", "applet", "javascript"}},
      {"form_controls",
       "<form action=\"https://evil.example/\"><input name=\"p\" type=\"password\">"
       "<button>Go</button><select><option>o</option></select><textarea>t</textarea></form>"
       "<input type=\"image\" src=\"x.png\">",
       "",
       {"form", "input", "button", "select", "textarea", "evil", "go"}},
      {"svg_with_script",
       "<svg><script>alert(1)</script><a xlink:href=\"javascript:alert(2)\"><text>t</text>"
       "</a></svg>",
       "",
       {"svg", "script", "alert", "xlink"}},
      {"svg_onload", "<svg/onload=alert(1)>", "", {"svg", "onload"}},
      {"math_with_link",
       "<math><mtext><a href=\"javascript:alert(1)\">x</a></mtext></math>",
       "",
       {"math", "javascript"}},
      {"style_element",
       "<style>body{background:url(javascript:alert(1))}</style><p>t</p>",
       "<p>t</p>",
       {"style", "url(", "javascript"}},
      {"style_attribute",
       "<p style=\"background:url('https://evil.example/track.gif')\">t</p>",
       "<p>t</p>",
       {"style", "url(", "evil"}},
      {"meta_refresh",
       "<meta http-equiv=\"refresh\" content=\"0;url=javascript:alert(1)\"><p>t</p>",
       "<p>t</p>",
       {"meta", "refresh", "javascript"}},
      {"base_href",
       "<base href=\"https://evil.example/\"><a href=\"x\">x</a>",
       "<a href=\"https://example.com/news/x\">x</a>",
       {"base", "evil"}},
      {"link_stylesheet",
       "<link rel=\"stylesheet\" href=\"https://evil.example/x.css\">t",
       "t",
       {"link", "evil"}},
      {"title_element", "<title>T</title>t", "t", {"title", "T<"}},
      {"noscript_breakout",
       "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></p></noscript>",
       "",
       {"onerror", "alert", "noscript"}},
      {"xmp_text_stays_text",
       "<xmp><script>alert(1)</script></xmp>",
       "&lt;script&gt;alert(1)&lt;/script&gt;",
       {"<script", "xmp"}},
      {"template", "<template><script>alert(1)</script></template>t", "t", {"template", "script"}},
      {"comments_and_conditional_comments",
       "<!--<script>alert(1)</script>--><!--[if IE]><script>alert(2)</script><![endif]-->"
       "<p>t</p>",
       "<p>t</p>",
       {"script", "<!--"}},
      {"image_map_area",
       "<img src=\"https://ok.example/a.png\" usemap=\"#m\"><map name=\"m\">"
       "<area href=\"javascript:alert(1)\"></map>",
       "<img src=\"https://ok.example/a.png\">",
       {"usemap", "area", "javascript"}},
      {"link_target_and_rel",
       "<a href=\"https://ok.example/\" target=\"_blank\" rel=\"opener\">x</a>",
       "<a href=\"https://ok.example/\">x</a>",
       {"target", "opener"}},
      {"stray_end_tags_cannot_close_the_page",
       "</div></div></body><p>t</p></html>",
       "<p>t</p>",
       {"</div>", "</body>", "</html>"}},
      {"unclosed_tags", "<div><b>bold<i>both", "<div><b>bold<i>both</i></b></div>", {}},
      {"misnested_tags", "<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>", {}},
      {"unclosed_attribute_quote", "<a href=\"https://ok.example/>x</a><p>t</p>", "", {"href"}},
      {"nested_links",
       "<a href=\"https://a.example/\">1<a href=\"https://b.example/\">2</a></a>",
       "<a href=\"https://a.example/\">1</a><a href=\"https://b.example/\">2</a>",
       {}},
  };
  return cases;
}

// Each output must equal the expected one exactly. Then, with both sides lower-cased, no forbidden
// substring may appear, so "SCRIPT" is caught as well as "script", and "go" catches the form
// button's text "Go".
TEST(HtmlSanitizerTest, HostileInputsLoseEveryDangerousPart) {
  for (const HostileCase& c : hostileCases()) {
    SCOPED_TRACE(c.name);
    std::string out = sanitizeHtml(c.input, kBase);
    EXPECT_EQ(out, c.expected);
    for (const std::string& bad : c.forbidden) {
      EXPECT_EQ(lower(out).find(lower(bad)), std::string::npos) << "found " << bad;
    }
  }
}

// An input with the exact output it must give, used by both the benign table and the nesting
// table.
struct BenignCase {
  const char* name;
  std::string input;
  std::string expected;
};

const std::vector<BenignCase>& benignCases() {
  // The expected outputs show what happens to allowed markup. Boolean attributes get an empty
  // value (reversed becomes reversed=""), self-closing slashes are dropped, and a table gets its
  // implied tbody. Unknown elements are unwrapped to their text, id and data- attributes go, and a
  // non-ASCII path is percent-encoded from its UTF-8 bytes. Characters that HTML cannot carry are
  // dropped, while &#13; becomes a line feed and a raw \x01 or &#0; becomes U+FFFD.
  static const std::vector<BenignCase> cases = {
      {"paragraphs", "<p>One</p>\n<p>Two</p>", "<p>One</p>\n<p>Two</p>"},
      {"formatting",
       "<p><b>b</b>, <i>i</i>, <em>e</em>, <strong>s</strong>, <u>u</u>, <s>s</s>, "
       "<sub>2</sub><sup>3</sup>, <code>c</code>, <small>m</small>, <mark>k</mark></p>",
       "<p><b>b</b>, <i>i</i>, <em>e</em>, <strong>s</strong>, <u>u</u>, <s>s</s>, "
       "<sub>2</sub><sup>3</sup>, <code>c</code>, <small>m</small>, <mark>k</mark></p>"},
      {"absolute_links",
       "<a href=\"http://a.example/\">h</a> <a href=\"https://b.example/p?q=1&amp;r=2#f\">s</a> "
       "<a href=\"mailto:me@example.com?subject=Hi\">m</a> <a href=\"HTTPS://C.example/\">c</a>",
       "<a href=\"http://a.example/\">h</a> <a href=\"https://b.example/p?q=1&amp;r=2#f\">s</a> "
       "<a href=\"mailto:me@example.com?subject=Hi\">m</a> <a href=\"HTTPS://C.example/\">c</a>"},
      {"relative_links_resolved_against_base",
       "<a href=\"../other.html\">o</a><a href=\"/root\">r</a><a href=\"#top\">t</a>"
       "<a href=\"//cdn.example/x\">c</a><a href=\"?page=2\">p</a>",
       "<a href=\"https://example.com/other.html\">o</a><a href=\"https://example.com/root\">r</a>"
       "<a href=\"https://example.com/news/item.html#top\">t</a>"
       "<a href=\"https://cdn.example/x\">c</a>"
       "<a href=\"https://example.com/news/item.html?page=2\">p</a>"},
      {"relative_link_with_blank_and_non_ascii", "<a href=\" a b/Grüße.html \">g</a>",
       "<a href=\"https://example.com/news/a%20b/Gr%C3%BC%C3%9Fe.html\">g</a>"},
      {"link_keeps_title_and_text", "<a href=\"https://a.example/\" title=\"T\">x <b>y</b></a>",
       "<a href=\"https://a.example/\" title=\"T\">x <b>y</b></a>"},
      {"image",
       "<img src=\"https://img.example/a.jpg\" alt=\"A cat\" width=\"320\" height=\"200\" "
       "title=\"t\" border=\"0\" align=\"left\" loading=\"lazy\"/>",
       "<img src=\"https://img.example/a.jpg\" alt=\"A cat\" width=\"320\" height=\"200\" "
       "title=\"t\" border=\"0\" align=\"left\">"},
      {"relative_image", "<img src=\"pics/a.png\" alt=\"\">",
       "<img src=\"https://example.com/news/pics/a.png\" alt=\"\">"},
      {"lists",
       "<ul><li>a</li><li>b</li></ul><ol start=\"3\" type=\"i\" reversed><li value=\"5\">c</li>"
       "</ol><dl><dt>t</dt><dd>d</dd></dl>",
       "<ul><li>a</li><li>b</li></ul><ol start=\"3\" type=\"i\" reversed=\"\"><li value=\"5\">c"
       "</li></ol><dl><dt>t</dt><dd>d</dd></dl>"},
      {"implicitly_closed_list_items", "<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
      {"table",
       "<table border=\"1\" width=\"100%\"><caption>C</caption><colgroup><col span=\"2\">"
       "</colgroup><thead><tr><th colspan=\"2\" scope=\"col\">H</th></tr></thead><tbody><tr>"
       "<td rowspan=\"2\" align=\"left\" valign=\"top\">1</td><td>2</td></tr></tbody>"
       "<tfoot><tr><td>f</td></tr></tfoot></table>",
       "<table border=\"1\" width=\"100%\"><caption>C</caption><colgroup><col span=\"2\">"
       "</colgroup><thead><tr><th colspan=\"2\" scope=\"col\">H</th></tr></thead><tbody><tr>"
       "<td rowspan=\"2\" align=\"left\" valign=\"top\">1</td><td>2</td></tr></tbody>"
       "<tfoot><tr><td>f</td></tr></tfoot></table>"},
      {"table_gets_its_implied_body", "<table><tr><td>x</td></tr></table>",
       "<table><tbody><tr><td>x</td></tr></tbody></table>"},
      {"figure",
       "<figure><img src=\"https://img.example/a.jpg\" alt=\"a\"><figcaption>Caption"
       "</figcaption></figure>",
       "<figure><img src=\"https://img.example/a.jpg\" alt=\"a\"><figcaption>Caption"
       "</figcaption></figure>"},
      {"picture_falls_back_to_its_image",
       "<picture><source srcset=\"a.webp\" type=\"image/webp\"><img src=\"a.jpg\" alt=\"a\">"
       "</picture>",
       "<picture><img src=\"https://example.com/news/a.jpg\" alt=\"a\"></picture>"},
      {"video_with_sources",
       "<video controls poster=\"https://v.example/p.jpg\" width=\"640\" height=\"360\">"
       "<source src=\"https://v.example/v.mp4\" type=\"video/mp4\">"
       "<track src=\"subs.vtt\" kind=\"subtitles\" srclang=\"en\" label=\"English\" default>"
       "No video</video>",
       "<video controls=\"\" poster=\"https://v.example/p.jpg\" width=\"640\" height=\"360\">"
       "<source src=\"https://v.example/v.mp4\" type=\"video/mp4\">"
       "<track src=\"https://example.com/news/subs.vtt\" kind=\"subtitles\" srclang=\"en\" "
       "label=\"English\" default=\"\">No video</video>"},
      {"audio", "<audio controls src=\"https://a.example/a.mp3\"></audio>",
       "<audio controls=\"\" src=\"https://a.example/a.mp3\"></audio>"},
      {"text_escaped", "Fish &amp; chips &lt;3 &gt; \"quoted\" 'single' a < b && c > d",
       "Fish &amp; chips &lt;3 &gt; &quot;quoted&quot; &#39;single&#39; a &lt; b &amp;&amp; "
       "c &gt; d"},
      {"non_ascii_text", "<p>Grüße 中文 😀</p>", "<p>Grüße 中文 😀</p>"},
      {"character_references_decoded", "<p>caf&eacute; &euro; &#128512; &nbsp;</p>",
       "<p>café € 😀 \u00A0</p>"},
      {"unknown_elements_unwrapped",
       "<p>a<custom-tag x=\"1\">b</custom-tag><o:p></o:p><label>c</label></p>", "<p>abc</p>"},
      // A vertical tab does not end a tag's name: "b\vx" is an unknown element.
      {"vertical_tab_in_tag_name", "<p>a<b\vx>b</b\vx>c</p>", "<p>abc</p>"},
      {"pre_keeps_leading_line_break", "<pre>\n\n  code\n</pre>", "<pre>\n\n  code\n</pre>"},
      {"void_elements", "a<br>b<br/>c<hr><wbr>", "a<br>b<br>c<hr><wbr>"},
      {"details", "<details open><summary>S</summary>D</details>",
       "<details open=\"\"><summary>S</summary>D</details>"},
      {"quotes_and_citations",
       "<blockquote cite=\"https://q.example/\"><p>q</p></blockquote><q cite=\"src\">i</q>"
       "<cite>c</cite>",
       "<blockquote cite=\"https://q.example/\"><p>q</p></blockquote>"
       "<q cite=\"https://example.com/news/src\">i</q><cite>c</cite>"},
      {"semantic_inline",
       "<abbr title=\"HyperText\">HTML</abbr> <time datetime=\"2024-05-01\">May</time> "
       "<del datetime=\"2024\">x</del><ins>y</ins> <kbd>k</kbd><var>v</var><samp>s</samp>"
       "<dfn>d</dfn><bdi>b</bdi><bdo dir=\"rtl\">o</bdo><tt>t</tt><strike>s</strike>",
       "<abbr title=\"HyperText\">HTML</abbr> <time datetime=\"2024-05-01\">May</time> "
       "<del datetime=\"2024\">x</del><ins>y</ins> <kbd>k</kbd><var>v</var><samp>s</samp>"
       "<dfn>d</dfn><bdi>b</bdi><bdo dir=\"rtl\">o</bdo><tt>t</tt><strike>s</strike>"},
      {"ruby", "<ruby>漢<rp>(</rp><rt>kan</rt><rp>)</rp></ruby>",
       "<ruby>漢<rp>(</rp><rt>kan</rt><rp>)</rp></ruby>"},
      {"old_presentational",
       "<center><font color=\"red\" face=\"Arial\" size=\"2\">f</font></center>"
       "<h2 align=\"center\">h</h2>",
       "<center><font color=\"red\" face=\"Arial\" size=\"2\">f</font></center>"
       "<h2 align=\"center\">h</h2>"},
      {"global_attributes_only",
       "<p class=\"lead\" lang=\"es\" dir=\"ltr\" title=\"T\" id=\"x\" data-x=\"1\">t</p>",
       "<p class=\"lead\" lang=\"es\" dir=\"ltr\" title=\"T\">t</p>"},
      {"attribute_values_escaped", "<p title='a \"b\" &amp; <c>'>t</p>",
       "<p title=\"a &quot;b&quot; &amp; &lt;c&gt;\">t</p>"},
      {"attributes_only_where_they_belong",
       "<span width=\"5\" alt=\"a\" colspan=\"2\" href=\"https://a.example/\" src=\"x\">t</span>",
       "<span>t</span>"},
      {"tab_and_line_break_inside_url_ignored", "<a href=\"ht&#9;tps://a.exa\nmple/\">x</a>",
       "<a href=\"https://a.example/\">x</a>"},
      // libxml2 alone writes the escapes of a host back as raw bytes.
      {"escapes_in_protocol_relative_host", "<a href=\"//a%FF%FE/\">x</a>",
       "<a href=\"https://a%FF%FE/\">x</a>"},
      {"escapes_in_path_kept", "<img src=\"a%2Fb%00c%zz.png\">",
       "<img src=\"https://example.com/news/a%2Fb%00c%25zz.png\">"},
      // A second reading would turn these into U+FFFD or a line feed.
      {"characters_html_cannot_carry_dropped",
       "<p title=\"a&#8;b&#13;c\">"
       "a&#8;b&#13;c&#x7F;d&#x81;e&#xFFFE;f&#xFDD0;g&#x1FFFF;h\x01i&#0;j</p>",
       "<p title=\"ab\nc\">ab\ncdefgh\uFFFDi\uFFFDj</p>"},
      {"empty_input", "", ""},
  };
  return cases;
}

// Benign inputs are only compared, since they have no forbidden lists.
TEST(HtmlSanitizerTest, BenignInputsSurvive) {
  for (const BenignCase& c : benignCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizeHtml(c.input, kBase), c.expected);
  }
}

// An unwrapped or dropped element may have been all that kept apart what
// cannot nest without it; the output must still read back as written.
const std::vector<BenignCase>& nestingCases() {
  // A parser lets <p> sit in <p>, or <li> in <li>, only while an element stands between them; once
  // that element is unwrapped, the output would read back differently. So the outer element is
  // closed first: "<p><marquee><p>x" gives "<p></p><p>x</p>". A line feed right after <pre> is
  // dropped when HTML is parsed, so where an unwrapped or dropped element, or &#13;, came first,
  // the output writes two line feeds and a second reading keeps one.
  static const std::vector<BenignCase> cases = {
      {"paragraph_in_unwrapped_scope", "<p><marquee><p>x", "<p></p><p>x</p>"},
      {"block_in_paragraph_through_unwrapped", "<p>a<marquee><div>b</div></marquee>c</p>",
       "<p>a</p><div>b</div>c"},
      {"table_in_paragraph", "<p>a<marquee><table><tr><td>x</td></tr></table></marquee>b</p>",
       "<p>a</p><table><tbody><tr><td>x</td></tr></tbody></table>b"},
      {"list_item_in_list_item", "<ul><li>a<nav><li>b</nav>c</ul>",
       "<ul><li>a</li><li>b</li>c</ul>"},
      {"definition_in_definition", "<dl><dt>a<menu><dd>b</menu></dl>",
       "<dl><dt>a</dt><dd>b</dd></dl>"},
      {"link_in_link",
       "<a href=\"https://a.example/\">1<marquee>"
       "<a href=\"https://b.example/\">2</a></marquee>3</a>",
       "<a href=\"https://a.example/\">1</a><a href=\"https://b.example/\">2</a>3"},
      {"link_in_link_in_cell_is_fine",
       "<a href=\"https://a.example/\"><table><tr><td><a href=\"https://b.example/\">x</a>"
       "</td></tr></table></a>",
       "<a href=\"https://a.example/\"><table><tbody><tr><td><a href=\"https://b.example/\">x</a>"
       "</td></tr></tbody></table></a>"},
      {"heading_in_heading", "<h1>a<marquee><h2>b</h2></marquee>c</h1>", "<h1>a</h1><h2>b</h2>c"},
      {"ruby_text_in_ruby_text", "<ruby>k<rt>a<custom><rt>b</custom></ruby>",
       "<ruby>k<rt>a</rt><rt>b</rt></ruby>"},
      {"pre_line_break_after_unwrapped", "<pre><custom>\nx</custom></pre>", "<pre>\n\nx</pre>"},
      {"pre_line_break_after_dropped", "<pre><script>s</script>\nx</pre>", "<pre>\n\nx</pre>"},
      {"pre_carriage_return_reference", "<pre>&#13;x</pre>", "<pre>\n\nx</pre>"},
  };
  return cases;
}

TEST(HtmlSanitizerTest, NestingThatOnlyAnUnwrappedElementAllowedIsUndone) {
  for (const BenignCase& c : nestingCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizeHtml(c.input, kBase), c.expected);
  }
}

// Fragments where the parser restructures, repairs or replaces; what comes out
// of them matters less than that it is stable.
const std::vector<std::string>& oddFragments() {
  // These fragments are checked only for valid UTF-8 and stability: misnested formatting, tables
  // with stray content, SVG and MathML, obsolete elements, malformed bytes, and character
  // references that no character can have.
  static const std::vector<std::string> fragments = {
      "<b><p>x</b>y",
      "<a href=x><div>a<a href=y>b</div>c",
      "<b><i><u><s>x</b>y</i>z</u>",
      "<b><b><b><b>x</b></b></b></b>y",
      "<nobr>a<nobr>b<p>c",
      "<table><tr><td>a<table><td>b</table>c",
      "<table>text<tr><td>x</table>",
      "<table><marquee><p>x<tr><td>y</table>",
      "<ul><li>a<marquee><li>b<ol><li>c</marquee>d",
      "<p><listing>\nx<li>y</listing>z",
      "<p><xmp><p>x</xmp>",
      "<li><plaintext><p>x",
      "<pre>\r\nx</pre><pre>\n</pre><pre></pre>",
      "<pre><b>\nx</b></pre>",
      "<svg><p>x</svg><math><mi><p>y",
      "<ruby>a<rb>b<rt>c<rtc>d<rp>e</ruby><rt>f<rt>g",
      "<h1><h2>x</h1></h2><h3><b><h4>y",
      "<p><button><p>x</button>y",
      "<form><form>x</form><p>y",
      "<select><option>a<p>b</select>c",
      "<image src=x.png><isindex prompt=q>",
      "<frameset><frame></frameset>x",
      "<caption>x</caption><td>y<tr>z",
      "<dl><dd>a<div><dt>b</div></dl>",
      "<address><li>a<address><li>b",
      "<a href=1><marquee><b>x</marquee>y</b>z</a>",
      "<table><td\v$x>a<td>b</table>",
      "\xFF\xFE"
      "bad bytes \xC3 and \xED\xA0\x80 surrogate",
      "&#xD800;&#x110000;&#1;&#x9F;&#xFFFF;",
      "<p title=\"&#0;&#8;\">&#12;</p>",
  };
  return fragments;
}

// Sanitised output parses back into the same tree: a sign that it is
// well-formed and that the browser will see what the allow-list let through.
TEST(HtmlSanitizerTest, OutputIsValidUtf8AndStableWhenSanitisedAgain) {
  // Starts from a copy of the odd fragments, then adds every input of the other tables and the
  // blog post fixture.
  std::vector<std::string> inputs = oddFragments();
  // The two BenignCase tables are walked through pointers to each; the hostile table has another
  // type and gets its own loop.
  for (const auto* table : {&benignCases(), &nestingCases()})
    for (const BenignCase& c : *table) inputs.push_back(c.input);
  for (const HostileCase& c : hostileCases()) inputs.push_back(c.input);
  inputs.push_back(test::readFile(test::dataFile("sanitizer-blog-post.html")));
  for (const std::string& input : inputs) {
    // Only the first 80 bytes label a failure; substr returns a shorter input whole.
    SCOPED_TRACE(input.substr(0, 80));
    std::string out = sanitizeHtml(input, kBase);
    // Valid UTF-8 is required even where the input held malformed bytes.
    EXPECT_TRUE(test::isValidUtf8(out)) << out;
    // A second pass over the output must change nothing.
    EXPECT_EQ(sanitizeHtml(out, kBase), out);
  }
}

// Relative URLs are resolved only against an http or https base. With any other base, or none, the
// relative href is dropped and leaves <a>t</a>, the image with a relative src is removed entirely,
// and the absolute link passes untouched. Blanks around the base are ignored, and an escaped host
// is kept in the resolved URLs as written.
TEST(HtmlSanitizerTest, RelativeUrlsNeedAnHttpBase) {
  const std::string input =
      "<a href=\"x.html\">t</a><img src=\"y.png\"><a href=\"https://ok.example/\">k</a>";
  // The expected output when no relative URL can be resolved.
  const std::string withoutRelative = "<a>t</a><a href=\"https://ok.example/\">k</a>";
  struct {
    const char* name;
    std::string_view base;
    std::string expected;
  } cases[] = {
      {"empty_base", "", withoutRelative},
      {"file_base", "file:///home/u/feed.xml", withoutRelative},
      {"plain_path_base", "/home/u/feed.xml", withoutRelative},
      {"javascript_base", "javascript:alert(1)//", withoutRelative},
      {"base_with_escaped_host", "https://a%FF/",
       "<a href=\"https://a%FF/x.html\">t</a><img src=\"https://a%FF/y.png\">"
       "<a href=\"https://ok.example/\">k</a>"},
      {"base_with_blanks", "  http://example.org/a/b \r\n",
       "<a href=\"http://example.org/a/x.html\">t</a><img src=\"http://example.org/a/y.png\">"
       "<a href=\"https://ok.example/\">k</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizeHtml(input, c.base), c.expected);
  }
}

TEST(HtmlSanitizerTest, DeepNestingIsClosedInOrder) {
  // Builds depth opening tags, blockquote for even i and span for odd i, followed by the text x.
  const auto nested = [](int depth) {
    std::string input;
    for (int i = 0; i < depth; ++i) input += i % 2 ? "<span>" : "<blockquote>";
    return input + "x";
  };
  // The bound as an int, to match the loop counters below.
  const int bound = static_cast<int>(kMaxHtmlNesting);
  std::string expected = nested(bound);
  // The closing tags in reverse order, chosen by the same parity; at depth 3 the expected output
  // would be <blockquote><span><blockquote>x</blockquote></span></blockquote>.
  for (int i = bound - 1; i >= 0; --i) expected += i % 2 ? "</span>" : "</blockquote>";
  // At exactly the bound every tag is kept, and the unclosed ones are closed innermost first.
  EXPECT_EQ(sanitizeHtml(nested(bound), kBase), expected);
  // Deeper than browsers build: the text without its tags.
  EXPECT_EQ(sanitizeHtml(nested(2000), kBase), "x");
}

// A realistic blog post with embeds, tracking and inline styling.
TEST(HtmlSanitizerTest, BlogPostFixture) {
  // The input and the output it must give both come from data files.
  std::string input = test::readFile(test::dataFile("sanitizer-blog-post.html"));
  std::string expected = test::readFile(test::dataFile("sanitizer-blog-post.expected.html"));
  // If both were empty the comparison would pass trivially, since empty input gives empty output;
  // these asserts stop the test before that happens.
  ASSERT_FALSE(input.empty());
  ASSERT_FALSE(expected.empty());
  // The post has its own base, so its relative URLs resolve under that folder rather than under
  // kBase.
  EXPECT_EQ(sanitizeHtml(input, "https://blog.example/2024/05/post/"), expected);
}

TEST(HtmlEscapeTest, EscapesTheFiveSpecialCharactersOnly) {
  struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &#39;f&#39;"},
      {"&amp; stays literal", "&amp;amp; stays literal"},
      {"Grüße 中文 😀", "Grüße 中文 😀"},
      {"<<>>", "&lt;&lt;&gt;&gt;"},
  };
  // Both escapers must give the same output for every row. Every & is escaped, even one that
  // already starts an entity, so "&amp;" becomes "&amp;amp;"; non-ASCII text passes unchanged, and
  // empty input stays empty.
  for (const auto& c : cases) {
    EXPECT_EQ(escapeHtml(c.in), c.out);
    EXPECT_EQ(escapeAttribute(c.in), c.out);
  }
}

}  // namespace
}  // namespace zp
