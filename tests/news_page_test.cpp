// The news page: frame, banner and item blocks, selection keys, and the
// safety of what a feed puts into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <vector>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/ChannelPage.h"
#include "feed/FeedReader.h"
#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

const std::string kSep = "\xC2\xAC";

void makeChannel(clsItem& item) {
  item.intType = kChannel;
  item.strKey = "RSS3";
  item.strTitle = "My <feed>";
  clsRSSChannel& ch = item.objRSS.objColChannels.Add();
  ch.strTitle = "Chan";
  ch.strURL = "http://c/";
  ch.strDescription = "About";
  ch.strCopyright = "(c) me";
  ch.strPubDate = "pub";
  clsRSSItem& a = ch.objColItems.Add();
  a.strTitle = "A & B";
  a.strLink = "http://c/a";
  a.strDescription = "<p>desc</p>";
  a.strCategory = "cat";
  a.strAuthor = "ann";
  a.strPubDate = "today";
  clsRSSItem& b = ch.objColItems.Add();
  b.strTitle = "B";
  b.strLink = "http://c/b";
  b.strDescription = "ignored";
  b.strContent = "full";
  b.intStatus = Read;
  ch.objColItems.Add().intStatus = Deleted;
}

std::string body(clsItem& item, const std::string& key, bool* ok = nullptr) {
  std::ostringstream out;
  bool written = item.writeHTML(out, key);
  if (ok) *ok = written;
  std::string page = out.str();
  size_t start = page.find("<body>\r\n");
  size_t end = page.find("</body>");
  if (start == std::string::npos || end == std::string::npos) return page;
  return page.substr(start + 8, end - start - 8);
}

TEST(NewsPage, ChannelPageLineForLine) {
  clsItem item;
  makeChannel(item);
  EXPECT_EQ(body(item, "RSS3"),
            "<DIV class='banner'>\r\n"
            "<SPAN class='channelName'>\r\n"
            "<A class='channelName' href='http://c/'>Chan</A>\r\n"
            "</SPAN>\r\n"
            "&nbsp;\r\n"
            "<SPAN class='lastUpdateTime'>(Ultima modificación:&nbsp;pub)</SPAN><BR>\r\n"
            "<SPAN class='feedItemCountInfo'></SPAN>\r\n"
            "<p></p>\r\n"
            "<DIV class='channelDescription'>\r\n"
            "About\r\n"
            "</DIV>\r\n"
            "<p></p>\r\n"
            "<DIV class='channelDescription'>\r\n"
            "Copyright:&nbsp;(c) me\r\n"
            "</DIV>\r\n"
            "</DIV>\r\n"
            "<DIV class='itemList new'>\r\n"
            "<DIV class='itemTitle'><A href='http://c/a'>A &amp; B</A></DIV>\r\n"
            "<DIV class='itemDescription'>\r\n"
            "<p>desc</p>\r\n"
            "</DIV>\r\n"
            "<DIV class='itemDetails'>\r\n"
            "Categoría:&nbsp;cat<BR>\r\n"
            "Autor:&nbsp;ann<BR>\r\n"
            "Fecha publicación:&nbsp;today<BR>\r\n"
            "</DIV>\r\n"
            "</DIV>\r\n"
            "<DIV class='itemList'>\r\n"
            "<DIV class='itemTitle'><A href='http://c/b'>B</A></DIV>\r\n"
            "<DIV class='itemDescription'>\r\n"
            "full\r\n"
            "</DIV>\r\n"
            "<DIV class='itemDetails'>\r\n"
            "</DIV>\r\n"
            "</DIV>\r\n");
}

TEST(NewsPage, FrameDeclaresUtf8AndEscapesTheTitle) {
  clsItem item;
  makeChannel(item);
  std::ostringstream out;
  ASSERT_TRUE(item.writeHTML(out, "RSS3"));
  std::string page = out.str();
  EXPECT_TRUE(
      page.starts_with("<html>\r\n<head>\r\n"
                       "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\r\n"
                       "<title>My &lt;feed&gt;</title>\r\n<STYLE>\r\n"));
  EXPECT_NE(page.find("<STYLE>\r\n    /* --- STYLESHEET BEGINS HERE --- */\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("    .itemList A:hover,\r\n"), std::string::npos);
  EXPECT_NE(page.find("</STYLE>\r\n</head>\r\n<body>\r\n"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</body>\r\n</html>\r\n"));
}

TEST(NewsPage, SelectionKeys) {
  clsItem item;
  makeChannel(item);
  std::string one = body(item, "RSS3" + kSep + "RSSChannel1" + kSep + "RSSItem2");
  EXPECT_EQ(one.find("A &amp; B"), std::string::npos);
  EXPECT_NE(one.find(">B</A>"), std::string::npos);
  EXPECT_NE(one.find("class='banner'"), std::string::npos);
  EXPECT_EQ(body(item, "RSS3" + kSep + "RSSChannel2" + kSep + "RSSItem1"), "");
  bool ok = true;
  body(item, "RSS3" + kSep + "RSSChannel1", &ok);  // two parts: no item part to select by
  EXPECT_FALSE(ok);
  clsItem empty;
  empty.intType = kChannel;
  EXPECT_EQ(body(empty, "RSS9", &ok), "");
  EXPECT_TRUE(ok);
}

TEST(NewsPage, BannerImageAndDates) {
  const struct {
    const char* width;
    const char* height;
    const char* lastBuild;
    const char* expectedImage;
    const char* expectedDate;
  } cases[] = {
      {"88", "31", "",
       "<A href='http://c/logo'><IMG src='http://c/i.png' width='88' height='31' "
       "border='0' alt='Logo'></A>",
       "(Ultima modificación:&nbsp;pub)"},
      {"wide", " 31 ", "built",
       "<A href='http://c/logo'><IMG src='http://c/i.png' height=' 31 ' "
       "border='0' alt='Logo'></A>",
       "(Ultima modificación:&nbsp;built)"},
  };
  for (const auto& c : cases) {
    clsItem item;
    makeChannel(item);
    clsRSSChannel& ch = *item.objRSS.objColChannels.Item(1);
    ch.objImage = {"Logo", c.width, c.height, "http://c/logo", "http://c/i.png"};
    ch.strLastBuildDate = c.lastBuild;
    std::string page = body(item, "RSS3");
    EXPECT_NE(page.find(std::string(c.expectedImage) + "\r\n"), std::string::npos) << page;
    EXPECT_NE(page.find(c.expectedDate), std::string::npos);
  }
}

TEST(NewsPage, LabelsWhoseValueIsEmptyAreLeftOut) {
  const struct {
    const char* category;
    const char* subject;
    const char* details;  // between the itemDetails DIV's lines
  } cases[] = {
      {"", "", ""},
      {"cat", "", "Categoría:&nbsp;cat<BR>\r\n"},
      {"", "sub", "Asunto:&nbsp;sub<BR>\r\n"},
      {"cat", "sub", "Categoría:&nbsp;cat&nbsp;&nbsp;&nbsp;Asunto:&nbsp;sub<BR>\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.category) + "/" + c.subject);
    clsItem item;
    makeChannel(item);
    clsRSSItem& a = *item.objRSS.objColChannels.Item(1)->objColItems.Item(1);
    a.strCategory = c.category;
    a.strSubject = c.subject;
    a.strAuthor.clear();
    a.strPubDate.clear();
    const std::string one = body(item, "RSS3" + kSep + "RSSChannel1" + kSep + "RSSItem1");
    EXPECT_NE(one.find("<DIV class='itemDetails'>\r\n" + std::string(c.details) + "</DIV>"),
              std::string::npos)
        << one;
  }
  // A channel without copyright and dates: neither label, nor the empty parentheses.
  clsItem item;
  makeChannel(item);
  clsRSSChannel& ch = *item.objRSS.objColChannels.Item(1);
  ch.strCopyright.clear();
  ch.strPubDate.clear();
  const std::string page = body(item, "RSS3");
  EXPECT_EQ(page.find("Copyright"), std::string::npos);
  EXPECT_EQ(page.find("lastUpdateTime"), std::string::npos);
  EXPECT_NE(page.find("&nbsp;\r\n<SPAN class='feedItemCountInfo'>"), std::string::npos);
}

// The local time zone set for a test, the one before put back after it.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    before_ ? setenv("TZ", before_->c_str(), 1) : unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> before_;
};

// Dates read as the window says; one it cannot read (an empty text) shows as
// the feed wrote it; without the window, a date that reads shows plainly.
TEST(NewsPage, DatesReadAsTheWindowSays) {
  setNewsPageDateText(
      [](const std::string& date) { return date == "today" ? std::string() : "<" + date + ">"; });
  clsItem item;
  makeChannel(item);
  const std::string page = body(item, "RSS3");
  setNewsPageDateText(nullptr);
  EXPECT_NE(page.find("(Ultima modificación:&nbsp;&lt;pub&gt;)"), std::string::npos);
  EXPECT_NE(page.find("Fecha publicación:&nbsp;today<BR>"), std::string::npos);

  const LocalZone utc("UTC0");
  item.objRSS.objColChannels.Item(1)->objColItems.Item(1)->strPubDate =
      "Sat, 16 Dec 2023 14:02:33 GMT";
  EXPECT_NE(body(item, "RSS3").find("Fecha publicación:&nbsp;2023-12-16 14:02<BR>"),
            std::string::npos);
}

// A text a page holds, or must not hold.
struct PageText {
  const char* name;
  const std::ostringstream& page;
  std::string text;
  bool shown;
};

void expectTexts(std::span<const PageText> cases) {
  for (const PageText& c : cases)
    EXPECT_EQ(c.page.str().find(c.text) != std::string::npos, c.shown) << c.name << ": " << c.text;
}

// The page of one news: its parts, and nothing of the feed's HTML that could
// run or reach outside. The article is a long blog post as sites write it.
TEST(NewsPage, TheNewsItemPageHoldsItsPartsSanitised) {
  const LocalZone utc("UTC0");
  NewsPageLabels labels;
  labels.author = "Author:";
  labels.category = "Category:";
  labels.published = "Published:";
  labels.untitled = "(untitled)";
  labels.openArticle = "Open the article";
  clsRSS rss;
  ASSERT_TRUE(readFeedFile(test::dataFile("long-article/feed.xml").string(), rss,
                           {.fetched = true, .address = {}})
                  .isOk());
  ASSERT_EQ(rss.objColChannels.Count(), 1);
  const clsRSSChannel& channel = *rss.objColChannels.Item(1);
  ASSERT_EQ(channel.objColItems.Count(), 1);
  std::ostringstream article;
  writeNewsItemPage(article, channel, *channel.objColItems.Item(1), labels);

  clsRSSItem bare;  // no title, no text, a link that may not be followed, a date that does not read
  bare.strTitle = " ";
  bare.strLink = "javascript:alert(1)";
  bare.strPubDate = "last Tuesday-ish";
  std::ostringstream barePage;
  writeNewsItemPage(barePage, channel, bare, labels);

  const std::string link = "http://localhost:8739/2024/03/mapping-the-ridge.html";
  const std::string title = "Mapping the ridge: a long walk, a wide photo &amp; some code";
  const PageText cases[] = {
      {"frame", article, "<title>" + title + "</title>", true},
      {"channel", article,
       "<SPAN class='channelName'><A href='http://localhost:8739/'>Field Notes</A></SPAN>", true},
      {"way to the article", article,
       "<A id='zp-open-article' class='zp-open-article' href='" + link + "'>Open the article</A>",
       true},
      {"title as a link", article,
       "<H1 class='newsTitle'><A href='" + link + "'>" + title + "</A></H1>", true},
      {"author", article, "<SPAN class='newsDetail'>Author:&nbsp;Ana Pérez</SPAN>", true},
      {"category", article, "<SPAN class='newsDetail'>Category:&nbsp;Walks</SPAN>", true},
      {"date read", article, "<SPAN class='newsDetail'>Published:&nbsp;2024-03-16 08:30</SPAN>",
       true},
      {"the content", article, "We left before dawn", true},
      {"not the description beside it", article, "The summary the feed gives", false},
      {"pictures, resolved, loaded when seen", article,
       "<img loading=\"lazy\" src=\"http://localhost:8739/wide-2000.png\" width=\"2000\"", true},
      {"table", article, "<td>Car park to the saddle</td>", true},
      {"code", article, "<pre><code>import gpxpy", true},
      {"long address", article, "https://example.org/tracks/2024/03/16/ridge-walk-from", true},
      {"mail link", article, "href=\"mailto:ana@example.org\"", true},
      {"no script", article, "<script", false},
      {"no script's text", article, "analytics", false},
      {"no load handler", article, "onload", false},
      {"no click handler", article, "onclick", false},
      {"no script link", article, "javascript:", false},
      {"no feed style", article, "font-size:40px", false},
      {"no frame", article, "<iframe", false},
      {"untitled", barePage, "<H1 class='newsTitle'>(untitled)</H1>", true},
      {"no way to a bad link", barePage, "zp-open-article'", false},
      {"no bad link", barePage, "javascript:", false},
      {"a date as written", barePage, "Published:&nbsp;last Tuesday-ish", true},
      {"no empty label", barePage, "Author:", false},
  };
  expectTexts(cases);
  EXPECT_TRUE(article.str().ends_with("</body>\r\n</html>\r\n"));
}

// A news's files under its text: a player where the pane can play it, a
// link with type and size for each; the star in its header.
TEST(NewsPage, TheNewsItemPageShowsItsFilesAndItsStar) {
  NewsPageLabels labels;
  labels.enclosures = "Files";
  labels.starred = "Starred";
  clsRSSChannel channel;
  channel.strTitle = "Casts";
  clsRSSItem item;
  item.strTitle = "Episode 7";
  item.strLink = "https://casts.example/7";
  item.starred = true;
  auto file = [](std::string url, std::string type, std::string length, std::string medium) {
    Enclosure e;
    e.url = std::move(url);
    e.type = std::move(type);
    e.length = std::move(length);
    e.medium = std::move(medium);
    return e;
  };
  item.enclosures = {
      file("https://casts.example/7.mp3", "audio/mpeg", "12345678", ""),
      file("/7.mp4?dl=1", "video/mp4", "", ""),
      file("https://casts.example/cover.jpg", "", "", "image"),
      file("javascript:alert(1)", "audio/mpeg", "", ""),
  };
  std::ostringstream page;
  writeNewsItemPage(page, channel, item, labels);
  clsRSSItem plain = item;
  plain.starred = false;
  plain.enclosures.clear();
  std::ostringstream plainPage;
  writeNewsItemPage(plainPage, channel, plain, labels);
  const PageText cases[] = {
      {"heading", page, "<H2>Files</H2>", true},
      {"sound plays in the pane", page,
       "<audio controls preload='none' src='https://casts.example/7.mp3'>", true},
      {"its type and size", page,
       "<A href='https://casts.example/7.mp3'>7.mp3</A> <SPAN class='enclosureAbout'>"
       "(audio/mpeg, 12.3 MB)</SPAN>",
       true},
      {"a relative address resolved", page,
       "<video controls preload='none' src='https://casts.example/7.mp4?dl=1'>", true},
      {"a picture", page, "<img loading='lazy' src='https://casts.example/cover.jpg'", true},
      {"no script address", page, "javascript:", false},
      {"the star", page, "<SPAN class='starred'>&#9733; Starred</SPAN>", true},
      {"no files, no heading", plainPage, "Files", false},
      {"no star", plainPage, "Starred", false},
  };
  expectTexts(cases);
}

TEST(NewsPage, FeedTextCannotInjectIntoThePage) {
  clsItem item;
  makeChannel(item);
  clsRSSChannel& ch = *item.objRSS.objColChannels.Item(1);
  ch.strTitle = "<script>alert(1)</script>";
  ch.strURL = "javascript:alert(2)";
  clsRSSItem& a = *ch.objColItems.Item(1);
  a.strLink = "file:///etc/passwd";
  a.strTitle = "x' onmouseover='alert(3)";
  a.strDescription = "<img src=x onerror=alert(4)><script>alert(5)</script><b>kept</b>";
  a.strAuthor = "<i>me</i>";
  std::string page = body(item, "RSS3");
  for (const char* bad : {"<script", "javascript:", "file:", "onerror", "alert(5)", "<i>me"})
    EXPECT_EQ(page.find(bad), std::string::npos) << bad;
  EXPECT_NE(page.find("<b>kept</b>"), std::string::npos);
  EXPECT_NE(page.find("x&#39; onmouseover=&#39;alert(3)"), std::string::npos);
}

// Pictures in the news load as they come into view: a long page does not
// ask for all of them at once.
TEST(NewsPage, PicturesLoadLazily) {
  clsItem item;
  makeChannel(item);
  item.objRSS.objColChannels.Item(1)->objColItems.Item(1)->strDescription =
      "<p><img src='http://c/p.png' alt='p'>text <IMG SRC=\"/q.png\"></p>";
  EXPECT_NE(body(item, "RSS3")
                .find("<p><img loading=\"lazy\" src=\"http://c/p.png\" alt=\"p\">text "
                      "<img loading=\"lazy\" src=\"http://c/q.png\"></p>"),
            std::string::npos)
      << body(item, "RSS3");
}

TEST(NewsPage, EveryCharacterSurvivesAsUtf8) {
  clsItem item;
  makeChannel(item);
  clsRSSItem& a = *item.objRSS.objColChannels.Item(1)->objColItems.Item(1);
  a.strTitle = "中文 😀 ]]> Grüße";
  a.strDescription = "<p>正文 🚀 ]]&gt;</p>";
  std::string page = body(item, "RSS3");
  EXPECT_NE(page.find(">中文 😀 ]]&gt; Grüße</A>"), std::string::npos);
  EXPECT_NE(page.find("<p>正文 🚀 ]]&gt;</p>"), std::string::npos);
  EXPECT_EQ(page.find('?'), std::string::npos);
}

// The titles of the news a page shows, in order, and its line to the next page.
struct PageShown {
  std::vector<std::string> titles;
  std::string more;
};
PageShown shownOn(const std::string& page) {
  PageShown shown;
  const std::string title = "<DIV class='itemTitle'><A href='";
  for (std::size_t at = page.find(title); at != std::string::npos; at = page.find(title, at + 1)) {
    const std::size_t start = page.find("'>", at + title.size()) + 2;
    shown.titles.push_back(page.substr(start, page.find("</A>", start) - start));
  }
  const std::size_t more = page.find("<DIV class='moreNews'>");
  if (more != std::string::npos)
    shown.more = page.substr(more + 22, page.find("</DIV>", more) - more - 22);
  return shown;
}

// A channel's page shows 50 news at a time: its new news first, then the
// others, each newest first (a date that does not read last), then how many
// are left with a link to the next page on the page's own address, and from
// the second page on a link to the one before. The order is taken once: a
// news read since stays where it was, one deleted since is left out, and
// every listed news shows on exactly one page.
TEST(NewsPage, ChannelPagesShowFiftyNewsNewFirstInAStableOrder) {
  clsItem item;
  item.intType = kChannel;
  item.strKey = "RSS4";
  clsRSSChannel& ch = item.objRSS.objColChannels.Add();
  ch.strTitle = "Long";
  for (int n = 1; n <= 120; ++n) {
    clsRSSItem& it = ch.objColItems.Add();
    it.strTitle = "N" + std::to_string(n);
    it.strLink = "http://l/" + std::to_string(n);
    it.strPubDate = n == 7 ? "someday" : std::to_string(1700000000 + n * 3600);
    it.intStatus = n == 5 ? Deleted : n % 10 == 0 ? New : Read;
  }
  std::vector<std::string> expected;
  for (int n = 120; n >= 10; n -= 10) expected.push_back("N" + std::to_string(n));
  for (int n = 119; n >= 1; --n)
    if (n % 10 != 0 && n != 5 && n != 7) expected.push_back("N" + std::to_string(n));
  expected.push_back("N7");

  std::vector<PagedNews> order = newsNewestFirst(item.objRSS);
  putNewFirst(order);
  const NewsPageLabels labels = newsPageLabelsFromCatalogue();
  auto page = [&](int number) {
    std::ostringstream out;
    writeChannelPage(out, "Long", item.objRSS, item.strKey, labels, "", &order, number);
    return shownOn(out.str());
  };
  const struct {
    int page;
    std::size_t from, count;
    const char* more;
  } pages[] = {
      {0, 0, 50, "... y 69 noticias más: <A href='?page=2'>siguientes</A>"},
      {1, 50, 50,
       "<A href='?page=1'>anteriores</A> &middot; ... y 19 noticias más: <A "
       "href='?page=3'>siguientes</A>"},
      {2, 100, 19, "<A href='?page=2'>anteriores</A>"},
      {3, 119, 0, "<A href='?page=3'>anteriores</A>"},
  };
  for (const auto& p : pages) {
    const PageShown shown = page(p.page);
    EXPECT_EQ(shown.titles, std::vector<std::string>(expected.begin() + p.from,
                                                     expected.begin() + p.from + p.count))
        << "page " << p.page;
    EXPECT_EQ(shown.more, p.more) << "page " << p.page;
  }
  // Numbers read as the window says they do.
  NewsPageLabels grouped = labels;
  grouped.numberText = [](std::size_t n) { return "<" + std::to_string(n) + ">"; };
  std::ostringstream withGroups;
  writeChannelPage(withGroups, "Long", item.objRSS, item.strKey, grouped, "", &order, 0);
  EXPECT_EQ(shownOn(withGroups.str()).more,
            "... y &lt;69&gt; noticias más: <A href='?page=2'>siguientes</A>");

  // Without an order given (the command line's page), the same first page.
  std::ostringstream first;
  ASSERT_TRUE(item.writeHTML(first, "RSS4"));
  EXPECT_EQ(shownOn(first.str()).titles, page(0).titles);
  EXPECT_NE(first.str().find("<DIV class='itemList new'>\r\n<DIV class='itemTitle'><A "
                             "href='http://l/120'>"),
            std::string::npos);

  // N120 read and N119 deleted after the order was taken.
  ch.objColItems.Item(120)->intStatus = Read;
  ch.objColItems.Item(119)->intStatus = Deleted;
  std::ostringstream again;
  writeChannelPage(again, "Long", item.objRSS, item.strKey, labels, "", &order, 0);
  std::vector<std::string> now(expected.begin(), expected.begin() + 50);
  now.erase(std::find(now.begin(), now.end(), "N119"));
  EXPECT_EQ(shownOn(again.str()).titles, now);
  EXPECT_NE(again.str().find("<DIV class='itemList'>\r\n<DIV class='itemTitle'><A "
                             "href='http://l/120'>"),
            std::string::npos);
}

// A folder's page shows each of its own channels in turn, read from their
// cache files; other children, a channel one level deeper, a channel whose
// feed cannot be read and a channel never fetched add nothing: a page never
// waits on the network.
TEST(NewsPage, FolderPageHasABannerPerChannelChild) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "RSS");
  setProgramFolder(dir.str());
  auto feed = [&](const std::string& name, const std::string& item) {
    test::writeFile(dir / (name + ".xml"),
                    "<?xml version='1.0'?><rss version='2.0'><channel><title>" + name +
                        "</title><link>http://" + name + "/</link><item><title>" + item +
                        "</title><link>http://" + name + "/1</link></item></channel></rss>");
    return "file://" + (dir / (name + ".xml")).string();
  };
  clsItem folder;
  folder.intType = kFolder;
  folder.strKey = "RSS1";
  folder.objColItems.Add(kChannel, "One", feed("one", "First news"), "", "");
  folder.objColItems.Add(kWebPage, "Page", "http://p/", "", "");
  folder.objColItems.Add(kFolder, "Sub", "", "", "")
      .objColItems.Add(kChannel, "Deeper", feed("deeper", "Deeper news"), "", "");
  folder.objColItems.Add(kChannel, "Gone", "file://" + (dir / "gone.xml").string(), "", "");
  folder.objColItems.Add(kChannel, "Two", feed("two", "Second news"), "", "");
  folder.objColItems.Add(kChannel, "Unfetched", feed("unfetched", "Unfetched news"), "", "");
  for (clsItem& child : folder.objColItems) {
    if (child.intType == kChannel && child.strTitle != "Unfetched") child.Merge();  // first fetch
    child.Clear();
  }
  ASSERT_TRUE(folder.objColItems.Item(1)->Load(false));  // one already shown: no reading again

  std::ostringstream out;
  ASSERT_TRUE(folder.writeHTML(out, "RSS1"));
  const std::string page = out.str();
  std::vector<std::string> banners;
  for (size_t at = page.find("<A class='channelName' href='"); at != std::string::npos;
       at = page.find("<A class='channelName' href='", at + 1))
    banners.push_back(page.substr(at, page.find("</A>", at) - at));
  EXPECT_EQ(banners, (std::vector<std::string>{"<A class='channelName' href='http://one/'>one",
                                               "<A class='channelName' href='http://two/'>two"}));
  size_t banner = 0;
  for (size_t at = page.find("<DIV class='banner'>"); at != std::string::npos;
       at = page.find("<DIV class='banner'>", at + 1))
    ++banner;
  EXPECT_EQ(banner, 2u);
  EXPECT_LT(page.find("First news"), page.find("Second news"));
  EXPECT_NE(page.find("Second news"), std::string::npos);
  EXPECT_EQ(page.find("Deeper news"), std::string::npos);
  EXPECT_EQ(page.find("Unfetched news"), std::string::npos);
  EXPECT_FALSE(fileExists(folder.objColItems.Item(6)->localPath()));
}

// A folder's page shows of each channel its new news first, then the others
// as listed, at most kFolderPageNews, and says how many it leaves out. It is written from
// the side file while that describes the cache file: a cache file whose bytes
// changed behind the side file's back (same size and time) is not read, and
// no channel is left loaded. A side file without the page (an older one) makes
// the cache file be read once, and the page kept for the next time.
TEST(NewsPage, FolderPageShowsTheFirstNewsOfEachChannelFromTheSideFile) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "RSS");
  setProgramFolder(dir.str());
  clsItem folder;
  folder.intType = kFolder;
  folder.strKey = "RSS1";
  clsItem& channel = folder.objColItems.Add(kChannel, "Many", "http://many/feed", "", "");
  clsRSSChannel& ch = channel.objRSS.objColChannels.Add();
  ch.strTitle = "Many news";
  for (int n = 1; n <= 30; ++n) {
    clsRSSItem& it = ch.objColItems.Add();
    it.strTitle = "News" + std::to_string(n) + ".";
    it.strLink = "http://many/" + std::to_string(n);
    it.intStatus = n == 2 ? Deleted : (n == 7 || n >= 28) ? New : Read;
  }
  ASSERT_TRUE(channel.writeXML());
  channel.Clear();
  auto shown = [&] {
    std::string page = body(folder, "RSS1");
    std::vector<std::string> titles;
    for (size_t at = page.find(">News"); at != std::string::npos; at = page.find(">News", at + 1))
      titles.push_back(page.substr(at + 5, page.find('.', at) - at - 5));
    return std::pair(titles, page.substr(page.find("<DIV class='moreNews'>")));
  };
  ASSERT_EQ(kFolderPageNews, 5);
  const std::vector<std::string> expected = {"7", "28", "29", "30", "1"};
  EXPECT_EQ(shown(), std::pair(expected, std::string("<DIV class='moreNews'>... y 24 noticias "
                                                     "más en este canal</DIV>\r\n")));
  EXPECT_EQ(channel.objRSS.objColChannels.Count(), 0);

  const std::filesystem::path cache = channel.localPath();
  const auto stamp = std::filesystem::last_write_time(cache);
  std::string bytes = test::readFile(cache);
  std::string damaged(bytes.size(), '#');
  test::writeFile(cache, damaged);
  std::filesystem::last_write_time(cache, stamp);
  EXPECT_EQ(shown().first, expected);
  EXPECT_EQ(test::readFile(cache), damaged);  // never read, so never found damaged

  test::writeFile(cache, bytes);
  std::filesystem::last_write_time(cache, stamp);
  std::string state = test::readFile(channel.statePath());
  test::writeFile(channel.statePath(), state.substr(0, state.find(",\n  \"page\"")) + "\n}\n");
  EXPECT_EQ(shown().first, expected);
  std::optional<ChannelState> kept = ChannelState::read(channel.statePath(), true);
  ASSERT_TRUE(kept && kept->page);
  EXPECT_EQ(kept->page->at(0).channel.objColItems.Count(), 5);
  EXPECT_EQ(kept->page->at(0).more, 24);
  EXPECT_EQ(kept->count, 29);
}

}  // namespace
}  // namespace zp
