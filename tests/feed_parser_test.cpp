// Reading feeds into the feed model: dialects, placement rules, field names.
#include <gtest/gtest.h>

#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

// One line per document: channels with their image title and items with status.
std::string summary(const clsRSS& rss) {
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    if (!out.empty()) out += " | ";
    out += ch.strKey + ":" + ch.strTitle;
    if (!ch.objImage.strTitle.empty()) out += "[" + ch.objImage.strTitle + "]";
    out += "{";
    bool first = true;
    for (const clsRSSItem& it : ch.objColItems) {
      if (!first) out += ",";
      first = false;
      out += it.strKey + ":" + it.strTitle + ":" + std::to_string(it.intStatus);
    }
    out += "}";
  }
  return out;
}

int parseFile(const std::string& name, clsRSS& rss) {
  return readFeedFile(test::dataFile("feeds/" + name).string(), rss).resultCode();
}

TEST(FeedParser, DialectsAndPlacement) {
  const struct {
    const char* file;
    const char* expected;
  } cases[] = {
      {"rss2-two-channels.xml",
       "RSSChannel1:One{RSSItem1:A:0,RSSItem2:B:0} | RSSChannel2:Two{RSSItem1:C:0}"},
      {"rss1-siblings.xml",
       "RSSChannel1:First[Logo]{RSSItem1:A:0,RSSItem2:B:0} | RSSChannel2:Second{RSSItem1:C:0}"},
      {"atom.xml", "RSSChannel1:Atom{RSSItem1:E:0}"},
      {"rdf-without-prefix.xml", ""},
      {"status-words.xml",
       "RSSChannel1:States{RSSItem1:deleted:2,RSSItem2:read:1,RSSItem3:new:0,"
       "RSSItem4:other:0,RSSItem5:empty:0,RSSItem6:none:0}"},
  };
  for (const auto& c : cases) {
    clsRSS rss;
    EXPECT_EQ(parseFile(c.file, rss), 0) << c.file;
    EXPECT_EQ(summary(rss), c.expected) << c.file;
  }
}

TEST(FeedParser, FieldsByLocalNameLastOneWins) {
  clsRSS rss;
  ASSERT_EQ(parseFile("item-fields.xml", rss), 0);
  const clsRSSChannel& ch = *rss.objColChannels.Item(1);
  EXPECT_EQ(ch.strTitle, "Fields");  // "Title" is another name
  EXPECT_EQ(ch.strLanguage, "de");   // dc:language fills it
  const clsRSSItem& it = *ch.objColItems.Item(1);
  EXPECT_EQ(it.strTitle, "T");
  EXPECT_EQ(it.strPubDate, "");
  EXPECT_EQ(it.strCategory, "three");
  EXPECT_EQ(it.strSubject, "Topic");
  EXPECT_EQ(it.strDescription, "<p>escaped</p>");
  EXPECT_EQ(it.strContent, "<p>full</p>");
  EXPECT_EQ(ch.objColItems.Item(2)->strContent, "");  // "encoded" needs the content prefix
}

// libxml2 hands a field's text over in pieces (each reference on its own,
// text on both sides of an element); the field gets all of them, in order.
TEST(FeedParser, AFieldGetsAllThePiecesOfItsText) {
  const struct {
    const char* name;
    const char* document;
    const char* titles;       // of the items, "|" between them
    const char* description;  // of the first item
  } cases[] = {
      {"references between the text",
       "<rss><channel><item><title>a &amp; b &lt; c</title><description>&lt;p&gt;x &amp;amp; "
       "y&lt;/p&gt;</description></item></channel></rss>",
       "a & b < c", "<p>x &amp; y</p>"},
      {"text on both sides of elements",
       "<rss><channel><item><title>A<b>B</b>C</title><description>x<p>y</p>z</description>"
       "</item></channel></rss>",
       "ABC", "x<p>y</p>z"},
      {"an item that recovery puts inside a field",
       "<rss><channel><item><title>a<item><title>b</title></item>c</title></item></channel></rss>",
       "ac|b", ""},
      {"a document cut off inside a field",
       "<rss><channel><item><description>d</description><title>abc &amp; def", "abc & def", "d"},
  };
  for (const auto& c : cases) {
    clsRSS rss;
    FeedReadOptions options;
    options.fetched = true;
    static_cast<void>(readFeed(c.document, rss, options));
    ASSERT_EQ(rss.objColChannels.Count(), 1) << c.name;
    std::string titles;
    for (const clsRSSItem& it : rss.objColChannels.Item(1)->objColItems)
      titles += (titles.empty() ? "" : "|") + it.strTitle;
    EXPECT_EQ(titles, c.titles) << c.name;
    EXPECT_EQ(rss.objColChannels.Item(1)->objColItems.Item(1)->strDescription, c.description)
        << c.name;
  }
}

TEST(FeedParser, ParsingAppendsAndNeverClears) {
  clsRSS rss;
  ASSERT_EQ(parseFile("atom.xml", rss), 0);
  ASSERT_EQ(parseFile("rss2-two-channels.xml", rss), 0);
  ASSERT_EQ(parseFile("rss2-two-channels.xml", rss), 0);
  EXPECT_EQ(rss.objColChannels.Count(), 5);
  EXPECT_EQ(rss.objColChannels.Item(5)->strKey, "RSSChannel5");
}

// "url|type|length|medium|WxH" of each enclosure, ", " between them, then
// " thumb=" and the thumbnail; items apart with " / ".
std::string media(const clsRSS& rss) {
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    for (const clsRSSItem& it : ch.objColItems) {
      if (!out.empty()) out += " / ";
      bool first = true;
      for (const Enclosure& e : it.enclosures) {
        out += (first ? "" : ", ") + e.url + "|" + e.type + "|" + e.length + "|" + e.medium + "|" +
               e.width + "x" + e.height;
        first = false;
      }
      out += " thumb=" + it.thumbnail;
    }
  }
  return out;
}

TEST(FeedParser, MediaOfItems) {
  const struct {
    const char* file;
    const char* address;
    const char* expected;
  } cases[] = {
      {"media-rss-enclosure.xml", "http://podcast.example/feeds/feed.xml",
       // Resolved against the address; the repeat as media:content fills the medium.
       "http://podcast.example/feeds/media/ep1.mp3|audio/mpeg|24986239|audio|x thumb= / "
       "http://podcast.example/ep2.mp3|audio/mpeg|||x, "
       "http://podcast.example/ep2.ogg|audio/ogg|1200||x thumb="},
      {"media-atom-enclosure-link.xml", "http://video.example/feed",
       // Against xml:base; media:group in an Atom entry, as YouTube writes it.
       "http://video.example/base/talk.mp4|video/mp4|1000||x thumb= / "
       "http://video.example/v/1|application/x-shockwave-flash|||640x390 "
       "thumb=http://video.example/vi/1/hq.jpg"},
      {"media-group.xml", "http://gallery.example/feed",
       // The first thumbnail wins, also one inside a media:content.
       "http://gallery.example/big.jpg|image/jpeg|400000|image|1600x1200, "
       "http://gallery.example/small.jpg|image/jpeg||image|320x240 "
       "thumb=http://gallery.example/big-thumb.jpg"},
      {"media-bare-thumbnail.xml", "http://news.example/feed",
       // By the namespace, whatever its prefix; without it no thumbnail.
       " thumb=http://news.example/pictures/s.jpg /  thumb="},
  };
  for (const auto& c : cases) {
    clsRSS rss;
    const Status read = readFeedFile(test::dataFile(std::string("feeds/") + c.file).string(), rss,
                                     {.fetched = true, .address = c.address});
    ASSERT_TRUE(read.isOk()) << c.file;
    EXPECT_EQ(media(rss), c.expected) << c.file;
  }
}

TEST(FeedParser, AnItemKeepsSixteenEnclosuresAtMost) {
  std::string feed = "<rss><channel><title>T</title><item>";
  for (int i = 1; i <= 40; ++i)
    feed += "<enclosure url='http://h/" + std::to_string(i) + ".mp3' type='audio/mpeg'/>";
  feed += "<enclosure url='http://h/1.mp3' length='9'/></item></channel></rss>";
  clsRSS rss;
  ASSERT_TRUE(readFeed(feed, rss).isOk());
  const std::vector<Enclosure>& kept = rss.objColChannels.Item(1)->objColItems.Item(1)->enclosures;
  ASSERT_EQ(kept.size(), clsRSSItem::kMaxEnclosures);
  EXPECT_EQ(kept.front().url, "http://h/1.mp3");
  EXPECT_EQ(kept.front().length, "9");  // a repeat still fills what the first lacked
  EXPECT_EQ(kept.back().url, "http://h/16.mp3");
}

}  // namespace
}  // namespace zp
