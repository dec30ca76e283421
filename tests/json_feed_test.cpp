// Reading JSON Feed 1.0 and 1.1 into the feed model, behind readFeed.
#include <gtest/gtest.h>

#include "base/TextEncoding.h"
#include "base/XmlLimits.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

// The channel's fields in one line, then one line per item.
std::vector<std::string> described(const clsRSS& rss) {
  std::vector<std::string> out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    out.push_back("channel: " + ch.strTitle + " | " + ch.strURL + " | " + ch.strDescription +
                  " | " + ch.strLanguage + " | image " + ch.objImage.strURL + " " +
                  ch.objImage.strLink + " " + ch.objImage.strTitle);
    for (const clsRSSItem& it : ch.objColItems) {
      std::string line = it.strGuid + " | " + it.strLink + " | " + it.strTitle + " | " +
                         it.strContent + " | " + it.strDescription + " | " + it.strPubDate + " | " +
                         it.strAuthor + " | " + it.strCategory + " | " + it.thumbnail;
      for (const Enclosure& e : it.enclosures)
        line += " | " + e.url + " " + e.type + " " + e.length;
      out.push_back(line);
    }
  }
  return out;
}

Status readFixture(const std::string& name, clsRSS& rss, const std::string& address) {
  return readFeed(test::readFile(test::dataFile("feeds/" + name)), rss,
                  {.fetched = true, .address = address});
}

TEST(JsonFeed, FeedsFillTheModelAsAtomDoes) {
  const struct {
    const char* file;
    const char* address;
    std::vector<std::string> expected;
  } cases[] = {
      {"jsonfeed-1.1.json",
       "https://micro.example/feed.json",
       {"channel: Micro & Co | https://micro.example/ | Notes &lt;small&gt; and links | en-GB | "
        "image https://micro.example/icon-512.png https://micro.example/ Micro & Co",
        // The item's own authors; the date published before the date modified.
        "https://micro.example/2024/05/06/hello | https://micro.example/2024/05/06/hello | Hello | "
        "<p>Hello, <b>world</b></p> | Greeting &amp; more | 2024-05-06T10:00:00+02:00 | Cy | "
        "greeting, first | https://micro.example/pictures/hello.jpg",
        // Plain text escaped; the feed's authors for an item without; no address.
        "note-2 |  |  | A note with &lt;angle&gt; brackets &amp; an ampersand |  | "
        "2024-05-08T09:00:00Z | Ann, Bo |  | ",
        // An id given as a number; external_url as the link; HTML before text.
        "3 | https://elsewhere.example/story | Linked | <p>Commentary</p> |  |  | Ann, Bo |  | ",
        // An id that is an address serves as the link, as a permalink guid does.
        "https://micro.example/permalink-4 | https://micro.example/permalink-4 |  | "
        "Only an id that is an address |  |  | Ann, Bo |  | "}},
      {"jsonfeed-1.0-author.json",
       "https://old.example/feed.json",
       {"channel: Old style | https://old.example/ |  |  | image https://old.example/favicon.ico "
        "https://old.example/ Old style",
        "1 | https://old.example/1 | By the feed's author | One |  |  | Dee |  | ",
        "2 | https://old.example/2 | By its own | <p>Two</p> |  |  | Eve |  | "
        "https://old.example/banner.png"}},
      {"jsonfeed-attachments.json",
       "https://pod.example/feed.json",
       {"channel: Podcast | https://pod.example/ |  |  | image   ",
        // Sizes as numbers or strings; an attachment without address is none.
        "ep1 | https://pod.example/ep1 | Episode 1 | Listen |  |  |  |  | "
        "https://pod.example/ep1.jpg | https://pod.example/media/ep1.m4a audio/x-m4a 89970236 | "
        "https://pod.example/ep1.mp3 audio/mpeg 1200"}},
      {"jsonfeed-wrong-types.json",
       "https://wrong.example/feed.json",
       // Values of the wrong type are passed over, items that are no objects too.
       {"channel:  |  |  |  | image   ", " |  |  |  |  |  |  |  | ",
        "good | https://wrong.example/good | Good | Fine |  |  |  | one, three | "}},
  };
  for (const auto& c : cases) {
    clsRSS rss;
    ASSERT_TRUE(readFixture(c.file, rss, c.address).isOk()) << c.file;
    EXPECT_EQ(described(rss), c.expected) << c.file;
    // What it gives survives the cache file.
    const std::string file =
        utf8ToLatin1("<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n" + rss.getXML() + "\r\n");
    clsRSS back;
    ASSERT_TRUE(readFeed(file, back).isOk()) << c.file;
    EXPECT_EQ(described(back), c.expected) << c.file << " from the cache file";
  }
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonFeed, DocumentsThatAreNoFeedOrNoJson) {
  const std::string head = "{\"version\": \"https://jsonfeed.org/version/1.1\", ";
  const struct {
    const char* name;
    std::string bytes;
    bool fetched;
    Failure failure;
    long line;
    const char* read;  // the channel's title and item count, "" for no channel
  } cases[] = {
      {"cut off in the third line", head + "\n\"items\": [\n{\"id\": ", false,
       Failure::notWellFormed, 3, ""},
      {"names without quotes", "{ version: 1 }", false, Failure::notWellFormed, 1, ""},
      {"text after the document", head + "\"title\": \"T\"}\n{}", true, Failure::notWellFormed, 2,
       ""},
      {"nesting deeper than XML may", head + "\n\"x\": " + nested(kMaxElementDepth) + "}", false,
       Failure::notWellFormed, 2, ""},
      {"nesting as deep as XML may",
       head + "\"title\": \"T\", \"x\": " + nested(kMaxElementDepth - 1) + "}", false,
       Failure::none, 0, "T 0"},
      {"no version: another JSON document", "{\"title\": \"T\", \"items\": []}", false,
       Failure::none, 0, ""},
      {"no version, fetched", "{\"title\": \"T\", \"items\": []}", true, Failure::notAFeed, 0, ""},
      {"another version", "{\"version\": \"https://example.org/feed/1\", \"title\": \"T\"}", false,
       Failure::none, 0, ""},
      {"a version that is no text", "{\"version\": 1.1, \"title\": \"T\"}", false, Failure::none, 0,
       ""},
      {"items that are no list", head + "\"title\": \"T\", \"items\": {\"id\": \"1\"}}", false,
       Failure::none, 0, "T 0"},
      {"byte order mark and blanks first", "\xEF\xBB\xBF \r\n\t" + head + "\"title\": \"T\"}",
       false, Failure::none, 0, "T 0"},
      // Read as the XML readers read a fetched feed: windows-1252 where not
      // UTF-8; the repairs of XML's "&" never touch JSON.
      {"not UTF-8, fetched", head + "\"title\": \"Caf\xE9 &amp co\"}", true, Failure::none, 0,
       "Café &amp co 0"},
      {"not UTF-8, from a file", head + "\"title\": \"Caf\xE9\"}", false, Failure::notWellFormed, 1,
       ""},
      {"characters XML cannot carry", head + "\"title\": \"a\\u0000b\\u001Fc\"}", false,
       Failure::none, 0, "abc 0"},
  };
  for (const auto& c : cases) {
    clsRSS rss;
    rss.objColChannels.Add().strTitle = "kept";  // reading appends, never clears
    const Status status =
        readFeed(c.bytes, rss, {.fetched = c.fetched, .address = "https://h.example/feed.json"});
    EXPECT_EQ(status.failure(), c.failure) << c.name << ": " << status.text();
    EXPECT_EQ(status.detail(), c.line) << c.name;
    EXPECT_EQ(status.text().empty(), c.failure != Failure::notWellFormed) << c.name;
    std::string read;
    ASSERT_GE(rss.objColChannels.Count(), 1) << c.name;
    EXPECT_EQ(rss.objColChannels.Item(1)->strTitle, "kept") << c.name;
    if (const clsRSSChannel* ch = rss.objColChannels.Item(2))
      read = ch->strTitle + " " + std::to_string(ch->objColItems.Count());
    EXPECT_EQ(read, c.read) << c.name;
    EXPECT_LE(rss.objColChannels.Count(), 2) << c.name;
  }
}

// A document of countless tiny values builds no tree of its size: members
// that are not read are never built, past a generous count the values of
// the feed, and of each item, are passed over, and the next item is read whole.
TEST(JsonFeed, CountlessValuesAreBounded) {
  std::string tags, extension;
  for (int i = 0; i < 50'000; ++i) {
    tags += (i ? ",\"t" : "\"t") + std::to_string(i) + "\"";
    extension += (i ? ",0" : "0");
  }
  const std::string feed = "{\"version\": \"https://jsonfeed.org/version/1.1\", \"_x\": [" +
                           extension + "], \"items\": [{\"id\": \"1\", \"tags\": [" + tags +
                           "]}, {\"id\": \"2\", \"tags\": [\"a\", \"b\"]}], \"title\": \"T\"}";
  clsRSS rss;
  ASSERT_TRUE(readFeed(feed, rss));
  const clsRSSChannel& ch = *rss.objColChannels.Item(1);
  EXPECT_EQ(ch.strTitle, "T");  // an extension, however large, is not counted
  ASSERT_EQ(ch.objColItems.Count(), 2);
  const std::string& many = ch.objColItems.Item(1)->strCategory;
  EXPECT_TRUE(many.starts_with("t0, t1, t2"));
  EXPECT_LT(std::count(many.begin(), many.end(), ','), 49'999);
  EXPECT_EQ(ch.objColItems.Item(2)->strCategory, "a, b");
}

// An item without an address is the same news at every fetch, told apart
// from the others by its id; it takes new content when its date changes.
TEST(JsonFeed, ItemsWithoutAddressAreKnownByTheirId) {
  const std::string feed = test::readFile(test::dataFile("feeds/jsonfeed-1.1.json"));
  clsRSS stored, fresh;
  ASSERT_TRUE(readFeed(feed, stored, {.fetched = true, .address = "https://micro.example/"}));
  ASSERT_TRUE(readFeed(feed, fresh, {.fetched = true, .address = "https://micro.example/"}));
  EXPECT_FALSE(stored.Merge(fresh, 1));
  std::string changed = feed;
  const std::string date = "2024-05-08T09:00:00Z";
  changed.replace(changed.find(date), date.size(), "2024-05-09T09:00:00Z");
  clsRSS later;
  ASSERT_TRUE(readFeed(changed, later, {.fetched = true, .address = "https://micro.example/"}));
  EXPECT_TRUE(stored.Merge(later, 2));
  const colRSSItems& items = stored.objColChannels.Item(1)->objColItems;
  ASSERT_EQ(items.Count(), 4);
  EXPECT_EQ(items.Item(2)->strGuid, "note-2");
  EXPECT_EQ(items.Item(2)->strPubDate, "2024-05-09T09:00:00Z");
}

}  // namespace
}  // namespace zp
