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

TEST(FeedParser, ParsingAppendsAndNeverClears) {
  clsRSS rss;
  ASSERT_EQ(parseFile("atom.xml", rss), 0);
  ASSERT_EQ(parseFile("rss2-two-channels.xml", rss), 0);
  ASSERT_EQ(parseFile("rss2-two-channels.xml", rss), 0);
  EXPECT_EQ(rss.objColChannels.Count(), 5);
  EXPECT_EQ(rss.objColChannels.Item(5)->strKey, "RSSChannel5");
}

}  // namespace
}  // namespace zp
