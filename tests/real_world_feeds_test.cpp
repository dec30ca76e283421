// Feeds as real sites publish them: Atom, foreign namespaces, HTML entities,
// Latin-1 and broken encodings, documents that are not well-formed.
#include <gtest/gtest.h>

#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

// Every non-empty field, one line each: "channel.title=...", "item1.link=...".
std::string dump(const clsRSS& rss) {
  std::string out;
  auto add = [&](const std::string& prefix, const char* name, const std::string& value) {
    if (!value.empty()) out += prefix + name + "=" + value + "\n";
  };
  for (const clsRSSChannel& ch : rss.objColChannels) {
    const std::string c = "channel.";
    add(c, "title", ch.strTitle);
    add(c, "url", ch.strURL);
    add(c, "description", ch.strDescription);
    add(c, "language", ch.strLanguage);
    add(c, "copyright", ch.strCopyright);
    add(c, "lastBuildDate", ch.strLastBuildDate);
    add(c, "pubDate", ch.strPubDate);
    add(c, "generator", ch.strGenerator);
    add(c, "image.url", ch.objImage.strURL);
    add(c, "image.link", ch.objImage.strLink);
    int n = 0;
    for (const clsRSSItem& it : ch.objColItems) {
      const std::string i = "item" + std::to_string(++n) + ".";
      add(i, "title", it.strTitle);
      add(i, "link", it.strLink);
      add(i, "guid", it.strGuid);
      add(i, "author", it.strAuthor);
      add(i, "pubDate", it.strPubDate);
      add(i, "category", it.strCategory);
      add(i, "subject", it.strSubject);
      add(i, "description", it.strDescription);
      add(i, "content", it.strContent);
      for (const Enclosure& e : it.enclosures)
        add(i, "enclosure", e.url + " " + e.type + " " + e.length);
    }
  }
  return out;
}

// The cache file the program would write of it.
std::string cacheFileText(const clsRSS& rss) {
  return utf8ToLatin1("<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n" + rss.getXML() + "\r\n");
}

Status readFetched(const std::string& name, clsRSS& rss, const std::string& address) {
  FeedReadOptions options;
  options.fetched = true;
  options.address = address;
  return readFeed(test::readFile(test::dataFile("feeds/real/" + name)), rss, options);
}

TEST(RealWorldFeeds, FetchedFeedsReadAsTheirSitesMeantThem) {
  const struct {
    const char* file;
    const char* fields;
  } cases[] = {
      {"atom10-text-constructs.xml",
       "channel.title=AT&T news\n"
       "channel.url=http://example.org/blog/\n"
       "channel.description=All <em>about</em> it\n"
       "channel.language=en-GB\n"
       "channel.copyright=© 2026 Example\n"
       "channel.lastBuildDate=2026-12-01T10:00:00Z\n"
       "channel.generator=Gen\n"
       "channel.image.url=http://example.org/blog/logo.png\n"
       "channel.image.link=http://example.org/blog/\n"
       "item1.title=Plain & simple\n"
       "item1.link=http://example.org/blog/posts/one.html\n"
       "item1.guid=urn:1\n"
       "item1.author=Bob, Cy\n"
       "item1.pubDate=2026-11-30T09:00:00Z\n"
       "item1.category=a, b\n"
       "item1.description=1 &lt; 2 &amp; not markup\n"
       "item1.content=<p>Full <a href=\"x\">story</a></p>\n"
       "item2.title=Bold move\n"
       "item2.link=http://example.org/blog/two.html\n"
       "item2.guid=urn:2\n"
       "item2.author=Ann\n"
       "item2.pubDate=2026-12-02T09:00:00Z\n"
       "item2.content=<p>Para<br/>graph</p><img src=\"i.png\"/>\n"
       "item3.title=Elsewhere\n"
       "item3.link=http://other.example/\n"
       "item3.guid=urn:3\n"
       "item3.author=Ann\n"
       "item3.pubDate=2026-12-03T09:00:00Z\n"
       "item3.content=<p><a "
       "href=\"http://example.org/video.mp4\">http://example.org/video.mp4</a></p>\n"},
      {"atom03.xml",
       "channel.title=Old & good\n"
       "channel.url=http://old.example/\n"
       "channel.description=Since 2004\n"
       "channel.copyright=Me\n"
       "channel.lastBuildDate=2004-05-01T00:00:00Z\n"
       "item1.title=First\n"
       "item1.link=http://old.example/1\n"
       "item1.guid=tag:old,2004:1\n"
       "item1.pubDate=2004-04-30T00:00:00Z\n"
       "item1.description=<p>Hello <i>world</i></p>\n"
       "item1.content=<p>Escaped</p>\n"
       "item2.title=Inline xml\n"
       "item2.link=http://old.example/2\n"
       "item2.guid=tag:old,2004:2\n"
       "item2.pubDate=2004-05-02T00:00:00Z\n"
       "item2.content=<p>Inline</p>\n"},
      // Decoded text never met the XML parser, yet must fit the cache file.
      {"atom03-base64-controls.xml",
       "channel.title=Controls\n"
       "channel.url=http://old.example/\n"
       "item1.title=Form feed\n"
       "item1.link=http://old.example/1\n"
       "item1.guid=tag:old,2004:1\n"
       "item1.description=<p>page break here.</p>\n"},
      {"rss-foreign-namespaces.xml",
       "channel.title=Podcast\n"
       "channel.url=http://pod.example/\n"
       "channel.copyright=CC BY\n"
       "channel.pubDate=2026-12-01T00:00:00Z\n"
       "item1.title=Episode 1\n"
       "item1.link=http://pod.example/1\n"
       "item1.author=Dee\n"
       "item1.pubDate=2026-11-01T00:00:00Z\n"
       "item1.content=<p>Show notes</p>\n"
       "item2.title=Permalink guid\n"
       "item2.link=http://pod.example/2\n"
       "item2.guid=http://pod.example/2\n"
       "item2.author=e@example (Eve)\n"
       "item2.pubDate=Tue, 01 Dec 2026 00:00:00 GMT\n"
       "item2.content=<p>Body <b>text</b></p>\n"
       "item3.title=Opaque guid\n"
       "item3.guid=http://pod.example/3\n"
       "item4.title=Guid that is no address\n"
       "item4.guid=12345\n"},
      {"rdf-about.xml",
       "channel.title=R\n"
       "channel.url=http://r.example/\n"
       "item1.title=About only\n"
       "item1.link=http://r.example/a\n"
       "item2.title=Both\n"
       "item2.link=http://r.example/b-link\n"},
      {"html-entities.xml",
       "channel.title=Café & co ’\n"
       "item1.title=Price €5 …\n"
       "item1.link=http://e.example/?a=1&b=2\n"
       "item1.description=<p>a&nbsp;b</p> ©\n"},
      {"windows-1252-declared-latin1.xml",
       "channel.title=“Quoted” € café\n"
       "item1.title=It’s – fine… \u0081\n"},
      {"wrong-declared-encoding.xml", "channel.title=Labelled UTF-16, café in windows-1252\n"},
      {"invalid-utf8.xml", "channel.title=Broken café “UTF-8”\n"},
      // A label no converter knows is ignored, as browsers do.
      {"unknown-declared-encoding.xml",
       "channel.title=Unknown label, café “quoted”\n"
       "item1.title=Read as windows-1252\n"},
      // libxml2 in recovery passes bytes on unconverted after a broken
      // declaration; they are read as windows-1252 as well.
      {"broken-declaration-raw-bytes.xml",
       "channel.title=Broken declaration, café “quoted”\n"
       "item1.title=Raw bytes\n"
       "item1.link=http://b.example/é\n"},
      // The same for names in markup kept as the news' HTML.
      {"undecodable-names-in-markup.xml",
       "channel.title=T\n"
       "item1.title=E\n"
       "item1.content=<tÿÿitle>Foo</tÿÿitle>\n"},
      // Controls XML forbids, inside CDATA sections too (where libxml2's
      // recovery would drop the section with the text before them).
      {"control-characters.xml",
       "channel.title=Controls\n"
       "item1.title=Line break from a word processor\n"
       "item1.description=<p>left right</p><p>page break</p>\n"
       "item2.title=Bell and escape[0m\n"
       "item2.description=nullbyte & more\n"},
      // UTF-16 without a byte order mark is libxml2's to read, even when not
      // well-formed: no repair made for ASCII-based text may touch it.
      {"utf16-without-mark.xml",
       "channel.title=Café, UTF-16 without a mark\n"
       "item1.title=One\n"},
      {"utf16-without-mark-not-well-formed.xml",
       "channel.title=Tom  Jerry, UTF-16 without a mark\n"
       "item1.title=One\n"},
      // Markup written as elements rather than escaped is the news' HTML.
      {"rss-description-markup-elements.xml",
       "channel.title=Markup\n"
       "channel.url=http://m.example/\n"
       "channel.description=<p>Example <em>channel</em> description</p>\n"
       "item1.title=Elements\n"
       "item1.link=http://m.example/1\n"
       "item1.description=Before &amp; <p class=\"lead\">Example description<br/></p> after\n"
       "item2.title=Escaped\n"
       "item2.link=http://m.example/2\n"
       "item2.description=<p>As &amp; before</p>\n"},
      // Recovery puts the next item inside the description's unclosed tags:
      // it is still a news, not markup.
      {"rss-description-unclosed-markup.xml",
       "channel.title=Unclosed\n"
       "item1.title=One\n"
       "item1.link=http://u.example/1\n"
       "item1.description=a<br/>b<br/>c\n"
       "item2.title=Two\n"
       "item2.link=http://u.example/2\n"},
      {"dublin-core-title-description.xml",
       "channel.title=Told by Dublin Core\n"
       "channel.url=http://dc.example/\n"
       "channel.description=Its channel\n"
       "item1.title=DC item\n"
       "item1.link=http://dc.example/1\n"
       "item1.description=Item & text\n"
       "item2.title=RSS title\n"
       "item2.link=http://dc.example/2\n"
       "item2.description=RSS description\n"},
      {"rss-userland-default-namespace.xml",
       "channel.title=Userland\n"
       "channel.url=http://ul.example/\n"
       "channel.description=RSS in a namespace\n"
       "item1.title=One\n"
       "item1.link=http://ul.example/1\n"
       "item1.description=First\n"},
      {"rss2-userland-default-namespace.xml",
       "channel.title=Userland 2\n"
       "channel.url=http://ul2.example/\n"
       "item1.title=One\n"
       "item1.link=http://ul2.example/1\n"
       "item1.guid=http://ul2.example/1\n"},
      // rdf:about names the item; only a web address is a link.
      {"rdf-about-not-an-address.xml",
       "channel.title=A\n"
       "channel.url=http://a.example/\n"
       "item1.title=Urn\n"
       "item2.title=Fragment\n"
       "item3.title=Https\n"
       "item3.link=HTTPS://a.example/secure\n"},
      // Other media types are base64: text stays text, anything else is a file.
      {"atom10-base64-media-types.xml",
       "channel.title=Media\n"
       "channel.description=Subtitle &amp; more\n"
       "item1.title=Decoded title\n"
       "item1.guid=urn:b1\n"
       "item1.content=Plain &lt;text&gt; that decodes to text\n"
       "item2.title=Picture\n"
       "item2.guid=urn:b2\n"
       "item2.description=Kept\n"
       "item2.enclosure=data:image/png;base64,iVBORw0KGgoAAAANSUhEUg== image/png 16\n"},
      // C1 controls, as characters or references, are the windows-1252
      // punctuation they were meant as; the five it leaves undefined stay.
      {"windows-1252-controls-in-utf8.xml",
       "channel.title=Don’t panic \u0081\n"
       "item1.title=“Quoted” – —…\n"
       "item1.link=http://w.example/1\n"
       "item1.description=<p>‘single’ €5</p>\n"},
      {"uppercase-hex-reference.xml",
       "channel.title=ABC D\n"
       "item1.title=“Upper”\n"
       "item1.link=http://x.example/1\n"},
      {"atom10-xml-lang-underscore.xml",
       "channel.title=Lang\n"
       "channel.language=en-US\n"},
      {"not-well-formed.xml",
       "channel.title=Tom & Jerry & friends\n"
       "item1.title=One\n"
       "item1.link=http://n.example/1\n"
       "item1.description=<p>unclosed paragraph</p>\n"
       "item2.title=Two © &\n"
       "item2.link=http://n.example/2\n"
       "item3.title=Three\n"
       "item3.link=http://n.example/3\n"},
  };
  for (const auto& c : cases) {
    clsRSS rss;
    EXPECT_TRUE(readFetched(c.file, rss, "http://example.org/feeds/x.xml").isOk()) << c.file;
    EXPECT_EQ(dump(rss), c.fields) << c.file;
    // What was read survives the cache file.
    clsRSS back;
    EXPECT_TRUE(readFeed(cacheFileText(rss), back).isOk()) << c.file;
    EXPECT_EQ(dump(back), c.fields) << c.file;
  }
}

TEST(RealWorldFeeds, AnHtmlPageIsNotAFeed) {
  clsRSS rss;
  EXPECT_EQ(readFetched("html-page.xml", rss, "http://example.org/"),
            Status(Failure::notAFeed, kNotAFeedHtmlPage));
  EXPECT_EQ(readFeed("just text", rss, {.fetched = true, .address = {}}).failure(),
            Failure::notWellFormed);
}

TEST(RealWorldFeeds, TheCacheFileIsReadStrictly) {
  // What a fetched feed may get away with, a damaged cache file may not.
  for (const char* name : {"not-well-formed.xml", "html-entities.xml"}) {
    clsRSS rss;
    EXPECT_EQ(
        readFeedFile(test::dataFile(std::string("feeds/real/") + name).string(), rss).failure(),
        Failure::notWellFormed)
        << name;
    EXPECT_EQ(rss.objColChannels.Count(), 0) << name;
  }
}

TEST(RealWorldFeeds, AnElementWithThousandsOfAttributesIsRefusedUnread) {
  // libxml2 2.9 compares every pair of attributes: 50,000 take seconds.
  auto withAttributes = [](int n) {
    std::string doc = "<rss><channel><title>T</title><item";
    for (int i = 0; i < n; ++i) doc += " a" + std::to_string(i) + "='v>'";
    return doc + "><title>I</title></item></channel></rss>";
  };
  for (bool fetched : {false, true}) {
    clsRSS rss;
    EXPECT_TRUE(readFeed(withAttributes(1024), rss, {.fetched = fetched, .address = {}}).isOk());
    EXPECT_EQ(readFeed(withAttributes(50'000), rss, {.fetched = fetched, .address = {}}).failure(),
              Failure::tooManyAttributes);
    EXPECT_EQ(rss.objColChannels.Count(), 1);
  }
}

// Elements nest up to kMaxElementDepth (1,024) deep and no deeper: a deeper
// document is not well-formed, read leniently up to there, and costs no stack.
TEST(RealWorldFeeds, NestingDeeperThanTheParserFollowsIsAnError) {
  auto nested = [](int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += "<b>";
      close += "</b>";
    }
    return "<rss><channel><title>Deep</title><item><title>I</title><description>" + open + "x" +
           close + "</description></item></channel></rss>";
  };
  clsRSS rss;
  EXPECT_TRUE(readFeed(nested(1000), rss).isOk());
  EXPECT_EQ(readFeed(nested(100'000), rss).failure(), Failure::notWellFormed);
  EXPECT_EQ(rss.objColChannels.Count(), 1);
  clsRSS lenient;
  // A download is kept up to there, and said to be cut.
  EXPECT_EQ(readFeed(nested(100'000), lenient, {.fetched = true, .address = {}}).failure(),
            Failure::nestedTooDeep);
  ASSERT_EQ(lenient.objColChannels.Count(), 1);
  EXPECT_EQ(lenient.objColChannels.Item(1)->strTitle, "Deep");
}

}  // namespace
}  // namespace zp
