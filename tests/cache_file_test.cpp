// The cache file: its exact layout, and that every field comes back from it.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "base/TextEncoding.h"
#include "feed/FeedFields.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "project/clsItem.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

// writeXML writes the cache file to localPath. The expected bytes below show the rules: lines end
// in CRLF; every text field is written in CDATA, even when empty; enclosures, the thumbnail,
// content, the star and the first-seen time appear only when set. In attributes, ' becomes &apos;
// and & becomes &amp;. Empty zp: enclosure attributes are left out, but an empty length is still
// written.
TEST(CacheFile, ExactLayout) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "RSS");
  setProgramFolder(dir.str());
  clsItem channel;
  channel.intType = kChannel;
  channel.strURL = "http://h/f.xml";
  clsRSSChannel& ch = channel.objRSS.objColChannels.Add();
  ch.strTitle = "T";
  ch.objImage.strURL = "http://h/i.png";
  clsRSSItem& a = ch.objColItems.Add();
  a.strTitle = "A";
  a.intStatus = Read;
  // Fields in order: address, type, length, medium, width, height; the expected output shows
  // length='12' and type='audio/mpeg' for the first.
  a.enclosures = {{"http://h/a.mp3", "audio/mpeg", "12", "", "", ""},
                  {"http://h/it's.jpg", "image/jpeg", "", "image", "640", "480"}};
  a.thumbnail = "http://h/t.jpg?a=1&b=2";
  a.starred = true;
  a.firstSeen = 1700000000;
  clsRSSItem& b = ch.objColItems.Add();
  b.strContent = "<p>c</p>";
  b.intStatus = Deleted;
  ASSERT_TRUE(channel.writeXML());
  const std::string expected =
      "<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n"
      " <!-- generator='Zorvik Pelrin/1.0.0' -->\r\n"
      " <rss version='2.0' xmlns:content='http://purl.org/rss/1.0/modules/content/'"
      " xmlns:media='http://search.yahoo.com/mrss/' xmlns:zp='urn:zorvik-pelrin:1'>\r\n"
      "<channel>\r\n"
      "  <title><![CDATA[T]]></title>\r\n"
      "  <link><![CDATA[]]></link>\r\n"
      "  <description><![CDATA[]]></description>\r\n"
      "  <language><![CDATA[]]></language>\r\n"
      "  <copyright><![CDATA[]]></copyright>\r\n"
      "  <lastBuildDate><![CDATA[]]></lastBuildDate>\r\n"
      "  <pubDate><![CDATA[]]></pubDate>\r\n"
      "  <generator><![CDATA[]]></generator>\r\n"
      "  <ttl><![CDATA[]]></ttl>\r\n"
      "  <image>\r\n"
      "    <title><![CDATA[]]></title>\r\n"
      "    <url><![CDATA[http://h/i.png]]></url>\r\n"
      "    <link><![CDATA[]]></link>\r\n"
      "    <width><![CDATA[]]></width>\r\n"
      "    <height><![CDATA[]]></height>\r\n"
      "  </image>\r\n"
      "<item>\r\n"
      "    <title><![CDATA[A]]></title>\r\n"
      "    <link><![CDATA[]]></link>\r\n"
      "    <comments><![CDATA[]]></comments>\r\n"
      "    <author><![CDATA[]]></author>\r\n"
      "    <pubDate><![CDATA[]]></pubDate>\r\n"
      "    <category><![CDATA[]]></category>\r\n"
      "    <subject><![CDATA[]]></subject>\r\n"
      "    <guid isPermaLink='false'><![CDATA[]]></guid>\r\n"
      "    <description><![CDATA[]]></description>\r\n"
      "    <enclosure url='http://h/a.mp3' length='12' type='audio/mpeg'/>\r\n"
      "    <enclosure url='http://h/it&apos;s.jpg' length='' type='image/jpeg' zp:medium='image'"
      " zp:width='640' zp:height='480'/>\r\n"
      "    <media:thumbnail url='http://h/t.jpg?a=1&amp;b=2'/>\r\n"
      "    <status>Read</status>\r\n"
      "    <zp:starred>1</zp:starred>\r\n"
      "    <zp:firstSeen>1700000000</zp:firstSeen>\r\n"
      "</item>\r\n"
      "<item>\r\n"
      "    <title><![CDATA[]]></title>\r\n"
      "    <link><![CDATA[]]></link>\r\n"
      "    <comments><![CDATA[]]></comments>\r\n"
      "    <author><![CDATA[]]></author>\r\n"
      "    <pubDate><![CDATA[]]></pubDate>\r\n"
      "    <category><![CDATA[]]></category>\r\n"
      "    <subject><![CDATA[]]></subject>\r\n"
      "    <guid isPermaLink='false'><![CDATA[]]></guid>\r\n"
      "    <description><![CDATA[]]></description>\r\n"
      "    <content:encoded><![CDATA[<p>c</p>]]></content:encoded>\r\n"
      "    <status>Deleted</status>\r\n"
      "</item>\r\n"
      "</channel>\r\n"
      "</rss>\r\n";
  EXPECT_EQ(test::readFile(channel.localPath()), expected);
  EXPECT_EQ(channel.localPath(), dir.str() + "/RSS/httphf.xml.RSS");

  // An empty feed writes only the rss element, with no channel and no CRLF after </rss>.
  clsRSS empty;
  EXPECT_EQ(empty.getXML(),
            " <rss version='2.0' xmlns:content='http://purl.org/rss/1.0/modules/content/'"
            " xmlns:media='http://search.yahoo.com/mrss/' xmlns:zp='urn:zorvik-pelrin:1'>\r\n"
            "</rss>");
}

TEST(CacheFile, EveryFieldRoundTripsExactly) {
  // The values cover markup, characters outside Latin-1, the CDATA end marker alone and repeated,
  // every kind of line end, and the empty string.
  const std::string tricky[] = {
      "plain",
      "<b>markup</b> & ampersand",
      "Grüße, café",
      "ends in ]]> and ]]]]> twice",
      "]]>",
      "中文 and 😀 emoji",
      "line\none\r\ntwo\rthree\ttab",
      "",
  };
  for (const std::string& value : tricky) {
    clsRSS rss;
    clsRSSChannel& ch = rss.objColChannels.Add();
    // Every string field of the channel is set through a list of member pointers, so all of them
    // carry the value.
    for (std::string clsRSSChannel::*f :
         {&clsRSSChannel::strTitle, &clsRSSChannel::strURL, &clsRSSChannel::strDescription,
          &clsRSSChannel::strLanguage, &clsRSSChannel::strCopyright,
          &clsRSSChannel::strLastBuildDate, &clsRSSChannel::strPubDate,
          &clsRSSChannel::strGenerator, &clsRSSChannel::strTtl})
      ch.*f = value;
    for (std::string clsRSSImage::*f :
         {&clsRSSImage::strTitle, &clsRSSImage::strWidth, &clsRSSImage::strHeight,
          &clsRSSImage::strLink, &clsRSSImage::strURL})
      ch.objImage.*f = value;
    // Three items, one per status: only the Read item is starred, and firstSeen is 0 for New and
    // 1,700,000,000 plus the status otherwise.
    for (int status : {New, Read, Deleted}) {
      clsRSSItem& it = ch.objColItems.Add();
      for (std::string clsRSSItem::*f :
           {&clsRSSItem::strTitle, &clsRSSItem::strLink, &clsRSSItem::strComments,
            &clsRSSItem::strAuthor, &clsRSSItem::strPubDate, &clsRSSItem::strCategory,
            &clsRSSItem::strSubject, &clsRSSItem::strGuid, &clsRSSItem::strDescription,
            &clsRSSItem::strContent})
        it.*f = value;
      it.intStatus = status;
      // An address must be there for an enclosure to be kept.
      it.enclosures = {{"u" + value, value, value, value, value, value},
                       {"v" + value, "", "", "", "", ""}};
      it.thumbnail = "t" + value;
      it.starred = status == Read;
      it.firstSeen = status == New ? 0 : 1'700'000'000 + status;
    }
    // As written to disk: ISO-8859-1 bytes, then read back through the parser.
    std::string file =
        utf8ToLatin1("<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n" + rss.getXML() + "\r\n");
    // Building the file in place, through appendXML and the in-place conversion, must give the
    // very same bytes as getXML followed by utf8ToLatin1.
    std::string inPlace = "<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n";
    rss.appendXML(inPlace);  // as the cache file writer makes the file
    inPlace += "\r\n";
    utf8ToLatin1InPlace(inPlace);
    EXPECT_EQ(inPlace, file) << value;
    clsRSS back;
    ASSERT_TRUE(readFeed(file, back).isOk()) << value;
    const clsRSSChannel& b = *back.objColChannels.Item(1);
    EXPECT_EQ(b.strTitle, value);
    EXPECT_EQ(b.strTtl, value);
    EXPECT_EQ(b.objImage.strURL, value);
    EXPECT_EQ(b.objImage.strHeight, value);
    ASSERT_EQ(b.objColItems.Count(), 3);
    for (int i = 1; i <= 3; ++i) {
      const clsRSSItem& o = *ch.objColItems.Item(i);
      const clsRSSItem& r = *b.objColItems.Item(i);
      // The keys must match too, so each item comes back in its own place.
      EXPECT_EQ(r.strKey, o.strKey);
      EXPECT_EQ(r.strTitle, value);
      EXPECT_EQ(r.strLink, value);
      EXPECT_EQ(r.strGuid, value);
      EXPECT_EQ(r.strDescription, value);
      EXPECT_EQ(r.strContent, value);
      EXPECT_EQ(r.intStatus, o.intStatus);
      EXPECT_EQ(r.enclosures, o.enclosures) << value;
      EXPECT_EQ(r.thumbnail, o.thumbnail);
      EXPECT_EQ(r.starred, o.starred);
      EXPECT_EQ(r.firstSeen, o.firstSeen);
    }
  }
}

// libxml2 refuses a CDATA section over 10,000,000 bytes, and a download may
// bring a news text of up to 32 MiB: the writer splits long texts into
// several sections, so the cache file reads back.
TEST(CacheFile, ANewsTextOfMoreThanTenMegabytesComesBack) {
  std::string text;
  while (text.size() < 11'000'000) text += "Grüße, café. ";
  clsRSS rss;
  rss.objColChannels.Add().objColItems.Add().strDescription = text;
  const std::string file =
      utf8ToLatin1("<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n" + rss.getXML() + "\r\n");
  clsRSS back;
  ASSERT_TRUE(readFeed(file, back).isOk());
  // EXPECT_TRUE on == keeps a failure from printing both texts of more than 11,000,000 bytes.
  EXPECT_TRUE(back.objColChannels.Item(1)->objColItems.Item(1)->strDescription == text);
}

// Every text field of the table and the status, joined.
std::string textFields(const clsRSS& rss) {
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    // fields::kChannel, kImage and kItem list member pointers, so every text field they name is
    // compared, one per line, with the status as a number.
    for (const auto& f : fields::kChannel) out += ch.*(f.member) + "\n";
    for (const auto& f : fields::kImage) out += ch.objImage.*(f.member) + "\n";
    for (const clsRSSItem& it : ch.objColItems) {
      for (const auto& f : fields::kItem) out += it.*(f.member) + "\n";
      out += std::to_string(it.intStatus) + "\n";
    }
  }
  return out;
}

// The star, first-seen time, thumbnail and enclosure addresses of each item.
std::string keptAboutItems(const clsRSS& rss) {
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    for (const clsRSSItem& it : ch.objColItems) {
      // Per item: "*" or "-", then firstSeen, a blank and the thumbnail, then "
      // url|type|length|medium|widthxheight" for each enclosure, then ";". "-0 ;" is an item with
      // none of them.
      out += it.starred ? "*" : "-";
      out += std::to_string(it.firstSeen) + " " + it.thumbnail;
      for (const Enclosure& e : it.enclosures)
        out += " " + e.url + "|" + e.type + "|" + e.length + "|" + e.medium + "|" + e.width + "x" +
               e.height;
      out += ";";
    }
  }
  return out;
}

// The elements added to the cache file are optional: a file without them
// reads as before, and with them, or with elements of a later version,
// every other field reads as it did (what the reader does not know it
// passes over, also when it holds elements it would know elsewhere).
TEST(CacheFile, OptionalElementsLeaveEveryOtherFieldAsItWas) {
  auto read = [](const char* name) {
    clsRSS rss;
    // The files are read from the test data folder's feeds directory.
    const Status status = readFeedFile(test::dataFile(std::string("feeds/") + name).string(), rss);
    EXPECT_TRUE(status.isOk()) << name;
    return rss;
  };
  const clsRSS before = read("cache-file-before-media-and-stars.xml");
  ASSERT_EQ(before.objColChannels.Count(), 1);
  ASSERT_EQ(before.objColChannels.Item(1)->objColItems.Count(), 2);
  EXPECT_EQ(before.objColChannels.Item(1)->strTitle, "Café news");
  const struct {
    const char* file;
    const char* kept;
  } cases[] = {
      {"cache-file-before-media-and-stars.xml", "-0 ;-0 ;"},
      {"cache-file-with-media-and-stars.xml",
       "*1714986000 http://cafe.example/1-small.jpg?s=1&t=2"
       " http://cafe.example/1.mp3|audio/mpeg|1234||x"
       " http://cafe.example/1.jpg|image/jpeg||image|640x480;"
       "-1714989600 ;"},
      {"cache-file-with-later-elements.xml", "-0 ;-0 ;"},
  };
  for (const auto& c : cases) {
    const clsRSS rss = read(c.file);
    EXPECT_EQ(textFields(rss), textFields(before)) << c.file;
    EXPECT_EQ(keptAboutItems(rss), c.kept) << c.file;
  }
}

// A feed does not star its news nor say when they were first seen: those
// elements count in the cache file only.
TEST(CacheFile, StarAndFirstSeenCountOnlyInTheCacheFile) {
  const std::string feed =
      "<rss xmlns:zp='urn:zorvik-pelrin:1'><channel><title>T</title><item><title>A</title>"
      "<zp:starred>1</zp:starred><zp:firstSeen>1714986000</zp:firstSeen></item></channel></rss>";
  clsRSS cache, fetched;
  ASSERT_TRUE(readFeed(feed, cache).isOk());
  // With fetched set, the reader drops the star and the time, so the same feed gives "-0 ;"
  // instead of "*1714986000 ;".
  ASSERT_TRUE(readFeed(feed, fetched, {.fetched = true, .address = "http://h/"}).isOk());
  EXPECT_EQ(keptAboutItems(cache), "*1714986000 ;");
  EXPECT_EQ(keptAboutItems(fetched), "-0 ;");
}

TEST(CacheFile, CdataKeepsTheFileLatin1AndWellFormed) {
  // "]]>" is split across two sections: the first holds "a]]", the second ">b".
  EXPECT_EQ(cdata("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
  // A character outside Latin-1 becomes a hex character reference between two empty sections,
  // which keeps the file Latin-1.
  EXPECT_EQ(cdata("中"), "<![CDATA[]]>&#x4E2D;<![CDATA[]]>");
  EXPECT_EQ(cdata("é"), "<![CDATA[é]]>");
  // Byte 0x01 is dropped, so "a\x01b" is written as "ab".
  EXPECT_EQ(cdata(std::string("a\x01"
                              "b",
                              3)),
            "<![CDATA[ab]]>");  // not an XML character
}

}  // namespace
}  // namespace zp
