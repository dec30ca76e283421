// Finding the feeds that a web page announces.
#include <gtest/gtest.h>

#include "feed/FeedDiscovery.h"

namespace zp {
namespace {

std::string found(std::string_view html, std::string_view page = "https://site.example/blog/") {
  std::string out;
  for (const DiscoveredFeed& f : discoverFeeds(html, page))
    out += f.address + (f.title.empty() ? "" : " \"" + f.title + "\"") + "\n";
  return out;
}

TEST(FeedDiscovery, AnnouncedFeedsOfAPage) {
  const struct {
    const char* name;
    const char* html;
    const char* expected;
  } cases[] = {
      {"RSS and Atom, relative and absolute, titles kept",
       "<html><head><link rel='alternate' type='application/rss+xml' href='feed.xml' "
       "title='Posts'><LINK REL='Alternate' TYPE='application/atom+xml; charset=utf-8' "
       "href='https://cdn.example/atom'></head></html>",
       "https://site.example/blog/feed.xml \"Posts\"\nhttps://cdn.example/atom\n"},
      {"JSON Feed by its own type; a REST API's plain JSON record is none",
       "<head><link rel='alternate' type='application/feed+json' href='feed.json' title='J'>"
       "<link rel='alternate' type='application/json' href='/wp-json/wp/v2/posts/7'></head>",
       "https://site.example/blog/feed.json \"J\"\n"},
      {"base href counts, the first only",
       "<head><base href='/root/'><base href='/other/'>"
       "<link rel='alternate' type='application/rss+xml' href='rss'></head>",
       "https://site.example/root/rss\n"},
      {"rel among other tokens; repeats once",
       "<link rel='home alternate' type='application/rss+xml' href='/f'>"
       "<link rel='alternate' type='application/rss+xml' href='https://site.example/f'>",
       "https://site.example/f\n"},
      {"other kinds of link are no feeds",
       "<link rel='stylesheet' type='text/css' href='a.css'>"
       "<link rel='alternate' type='text/html' href='/es/'>"
       "<link rel='alternate' hreflang='de' href='/de/'>"
       "<link rel='feed' type='application/rss+xml' href='/x'>",
       ""},
      {"only http and https",
       "<link rel='alternate' type='application/rss+xml' href='javascript:alert(1)'>"
       "<link rel='alternate' type='application/rss+xml' href='file:///etc/passwd'>",
       ""},
      {"not HTML at all", "just some text", ""},
      {"only the head is read",
       "<head><link rel='alternate' type='application/rss+xml' href='/in'></head><body>"
       "<link rel='alternate' type='application/rss+xml' href='/out'>",
       "https://site.example/in\n"},
  };
  // Each expected string lists the feeds in page order, and a link that resolves to an address
  // already found adds nothing ("repeats once").
  for (const auto& c : cases) EXPECT_EQ(found(c.html), c.expected) << c.name;
}

// Reserving first keeps the large inputs from regrowing, e.g. 200000 copies of "<div>" make
// 1,000,000 bytes.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A tag with n distinct attributes, each value as given.
std::string manyAttributes(std::string_view tag, std::size_t n, std::string_view value = "x") {
  // Names run a0, a1, … so that no two attributes can be merged as duplicates. The value goes in
  // exactly as given, so "'>'" puts a quoted ">" in every attribute. For n = 2: "<link a0=x
  // a1=x>".
  std::string out = "<" + std::string(tag);
  for (std::size_t i = 0; i < n; ++i) out += " a" + std::to_string(i) + "=" + std::string(value);
  return out + ">";
}

constexpr std::string_view kFeedLink = "<link rel=alternate type=application/rss+xml href=/f>";

// What discovery parses is a start of the page that ends at a known place,
// never past kDiscoveryBytes, however the rest of the page is built.
TEST(FeedDiscovery, ParsesABoundedStartOfThePage) {
  // Every case starts with a feed link, so whatever scope is found must still include it.
  const std::string head = "<html><head>" + std::string(kFeedLink);
  const std::string deep = repeat("<div>", 200000);
  const std::string wideLink = manyAttributes("link", 200000);
  const struct {
    const char* name;
    std::string html;
    std::string endsBefore;  // "" for the whole page
  } cases[] = {
      {"head_end", head + "</head><body><p>x</p>", "</head>"},
      {"body_start_without_head_end", head + "<meta charset=utf-8><BODY class=x>", "<BODY"},
      {"comment_naming_the_head_end", head + "<!-- </head> --><title>t</title></head><body>",
       "</head><body>"},
      {"script_naming_the_body",
       head + "<script>document.write('<body>')</script><style>b{}</style><body class=x>",
       "<body class=x>"},
      {"quoted_greater_than_in_an_attribute", head + "<link title='a></head>' href=x></head><body>",
       "</head><body>"},
      {"as_many_attributes_as_allowed", head + manyAttributes("link", kMaxDiscoveryAttributes), ""},
      {"one_attribute_too_many", head + manyAttributes("link", kMaxDiscoveryAttributes + 1),
       "<link a0"},
      {"link_with_200000_attributes", head + wideLink + "</head>", "<link a0"},
      // Quoted ">" would make a simpler scan see 200,000 little tags.
      {"200000_attributes_behind_quoted_greater_than",
       head + manyAttributes("link", 200000, "'>'") + "</head>", "<link a0"},
      {"attributes_of_repeated_html_tags_add_up",
       head + manyAttributes("html", 200) + manyAttributes("HTML", 100), "<HTML a0"},
      {"200000_nested_divs_end_the_head", head + deep, "<div>"},
      {"200000_nested_divs_without_a_head", deep, deep},
      {"nested_within_bounds_stays_whole", head + repeat("<div>", 500) + "<p>x", ""},
  };
  // endsBefore is looked up with find, which returns its first occurrence. That is why the comment
  // and script cases use longer markers like "</head><body>" to skip the earlier copy inside the
  // comment or script.
  for (const auto& c : cases) {
    const std::string_view scope = discoveryScope(c.html);
    // With no head at all, endsBefore is the whole page and is found at 0, so the expected scope
    // is empty.
    const std::size_t expected = c.endsBefore.empty() ? c.html.size() : c.html.find(c.endsBefore);
    // The scope must be a view at the very start of the input, not a copy, so the data pointers
    // must be equal.
    EXPECT_EQ(scope.data(), c.html.data()) << c.name;
    EXPECT_EQ(scope.size(), expected) << c.name;
    // This checks every case, including the ones that expect the whole page, so those pages must
    // themselves fit within kDiscoveryBytes.
    EXPECT_LE(scope.size(), kDiscoveryBytes) << c.name;
  }
}

TEST(FeedDiscovery, ALongPageIsReadUpToTheByteBound) {
  const std::string text = repeat("<p>Some words, and a few more.</p>\n", 20000);  // 700 KB
  const std::string_view scope = discoveryScope(std::string(kFeedLink) + text);
  EXPECT_LE(scope.size(), kDiscoveryBytes);
  // On plain text with no end marker, the cut must land within 100 bytes of the bound rather than
  // far back at some earlier tag.
  EXPECT_GT(scope.size(), kDiscoveryBytes - 100);
  // Never inside a character: the cut falls within "\xC3\xA9" here.
  const std::string accents = "a" + repeat("\xC3\xA9", kDiscoveryBytes);
  // The leading "a" makes every two-byte é start at an odd offset. The expected size of
  // kDiscoveryBytes - 1 is the "a" plus whole characters, giving up the one lead byte that fell
  // before the cut.
  EXPECT_EQ(discoveryScope(accents).size(), kDiscoveryBytes - 1);
}

// What a page announces in its head is still found however its rest is built.
TEST(FeedDiscovery, FindsTheHeadsLinksBeforeAHostilePage) {
  // The icon link comes after the feed link in the head, so both lookups have to read past the
  // first link.
  const std::string icon = "<link rel='shortcut icon' href='/i.ico'>";
  const std::string head = "<html><head>" + std::string(kFeedLink) + icon;
  const struct {
    const char* name;
    std::string rest;
  } cases[] = {
      {"200000_nested_divs", repeat("<div>", 200000)},
      {"link_with_200000_attributes", manyAttributes("link", 200000)},
      {"200000_unclosed_formatting_elements", repeat("<b id=x>", 200000)},
  };
  for (const auto& c : cases) {
    // None of the hostile rests closes the head, so the feed is found only if the bounded scope
    // still keeps the head's links.
    EXPECT_EQ(found(head + c.rest), "https://site.example/f\n") << c.name;
    EXPECT_EQ(discoverIcon(head + c.rest, "https://site.example/"), "https://site.example/i.ico")
        << c.name;
  }
}

}  // namespace
}  // namespace zp
