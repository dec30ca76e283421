// Filling the news list from a feed document and from project items.
#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/FeedReader.h"
#include "feed/NewsListView.h"
#include "feed/NewsRowText.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/RecordingList.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using test::RecordingList;

// Each channel gets four news with the statuses New, Read, Deleted and New, so each lists three
// rows: the deleted third one is skipped, and channel order, then item order, is kept.
TEST(NewsListFilling, OneRowPerNewsThatIsNotDeleted) {
  clsRSS rss;
  for (const char* title : {"One", "Two"}) {
    clsRSSChannel& ch = rss.objColChannels.Add();
    ch.strTitle = title;
    for (int status : {New, Read, Deleted, New}) {
      clsRSSItem& it = ch.objColItems.Add();
      it.strTitle = std::string(title) + it.strKey;
      // The key's part after its seven letters "RSSItem" is the item's number, so RSSItem1 gets a
      // date ending in 09:00:01; the expected log shows that date passed through as written.
      it.strPubDate = "Tue, 15 Dec 2026 09:00:0" + it.strKey.substr(7) + " GMT";
      it.strDescription = "desc";
      it.strLink = "http://h/" + it.strKey;
      it.intStatus = status;
    }
  }
  RecordingList list;
  // In the log, 11 is the image of new news and 12 of read ones. Only new rows get a Color line,
  // while every row gets the same bold size-9 Font line. Row keys join the list key, the channel
  // key and the item key with "¬".
  EXPECT_TRUE(rss.loadList("RSS7", list, 11, 12, "untitled"));
  const std::string date = "Tue, 15 Dec 2026 09:00:0";
  EXPECT_EQ(list.log, "Add OneRSSItem1|" + date +
                          "1 GMT|desc|0|http://h/RSSItem1|11|RSS7¬RSSChannel1¬RSSItem1\n"
                          "Font RSS7¬RSSChannel1¬RSSItem1 bold=1 size=9\n"
                          "Color RSS7¬RSSChannel1¬RSSItem1 255\n"
                          "Add OneRSSItem2|" +
                          date +
                          "2 GMT|desc|0|http://h/RSSItem2|12|RSS7¬RSSChannel1¬RSSItem2\n"
                          "Font RSS7¬RSSChannel1¬RSSItem2 bold=1 size=9\n"
                          "Add OneRSSItem4|" +
                          date +
                          "4 GMT|desc|0|http://h/RSSItem4|11|RSS7¬RSSChannel1¬RSSItem4\n"
                          "Font RSS7¬RSSChannel1¬RSSItem4 bold=1 size=9\n"
                          "Color RSS7¬RSSChannel1¬RSSItem4 255\n"
                          "Add TwoRSSItem1|" +
                          date +
                          "1 GMT|desc|0|http://h/RSSItem1|11|RSS7¬RSSChannel2¬RSSItem1\n"
                          "Font RSS7¬RSSChannel2¬RSSItem1 bold=1 size=9\n"
                          "Color RSS7¬RSSChannel2¬RSSItem1 255\n"
                          "Add TwoRSSItem2|" +
                          date +
                          "2 GMT|desc|0|http://h/RSSItem2|12|RSS7¬RSSChannel2¬RSSItem2\n"
                          "Font RSS7¬RSSChannel2¬RSSItem2 bold=1 size=9\n"
                          "Add TwoRSSItem4|" +
                          date +
                          "4 GMT|desc|0|http://h/RSSItem4|11|RSS7¬RSSChannel2¬RSSItem4\n"
                          "Font RSS7¬RSSChannel2¬RSSItem4 bold=1 size=9\n"
                          "Color RSS7¬RSSChannel2¬RSSItem4 255\n");
}

// A row holds a line of caption and a short plain text, however the feed
// wrote its title and text; a date it cannot read leaves the row without one.
TEST(NewsListFilling, RowsHoldShortPlainTexts) {
  std::string words;  // "w1 w2 w3 ..." far longer than a row holds
  // Each pass appends "wN ", so the text ends on a space and no word with its space is long, which
  // the bound check at the end relies on.
  for (int i = 1; words.size() < 1000; ++i) words += "w" + std::to_string(i) + " ";
  // The expected cuts come from cutOnWord itself; their shape is checked on its own at the end of
  // the test.
  const std::string cut300 = cutOnWord(words, kRowTextChars);
  const std::string cut80 = cutOnWord(words, kRowCaptionChars);
  const struct {
    const char* name;
    std::string title, description, content, date;
    std::string caption, text, shownDate;
  } cases[] = {
      {"indented title", "\n   Title \t with\r\n   breaks  ", "d", "", "", "Title with breaks", "d",
       ""},
      {"markup read as text", "T", "<p>Les <strong>terrasses</strong></p>", "", "", "T",
       "Les terrasses", ""},
      {"entities decoded", "T", "A language &amp; its tools", "", "", "T", "A language & its tools",
       ""},
      {"blocks apart", "T", "<h2>Head</h2><p>Body</p><ul><li>one</li><li>two</li></ul>", "", "",
       "T", "Head Body one two", ""},
      {"no script", "T", "<script>alert(1)</script>visible", "", "", "T", "visible", ""},
      {"description before content", "T", "short", "<p>whole</p>", "", "T", "short", ""},
      {"content without description", "T", "", "<div>\n  full\n</div>", "", "T", "full", ""},
      {"long text cut", "T", "<p>" + words + "</p>", "", "", "T", cut300, ""},
      {"blank title takes the text's start", " \n ", "<p>Short news</p>", "", "", "Short news",
       "Short news", ""},
      {"blank title takes a cut start", "", words, "", "", cut80, cut300, ""},
      {"neither title nor text", "  ", "<p> </p>", "", "", "untitled", "", ""},
      {"date that reads", "T", "", "", "sáb, 16 dic 2023 14:02:33 GMT", "T", "",
       "sáb, 16 dic 2023 14:02:33 GMT"},
      {"date that does not read", "T", "", "", "sometime last week", "T", "", ""},
  };
  clsRSS rss;
  clsRSSChannel& ch = rss.objColChannels.Add();
  // One item per case, all in the same channel and in case order, so row i answers case i.
  for (const auto& c : cases) {
    clsRSSItem& it = ch.objColItems.Add();
    it.strTitle = c.title;
    it.strDescription = c.description;
    it.strContent = c.content;
    it.strPubDate = c.date;
  }
  // Rows come back in item order; "untitled" is the caption used when neither the title nor the
  // text gives one.
  const std::vector<NewsListRow> rows = rss.listRows("RSS1", 1, 2, "untitled");
  // ASSERT rather than EXPECT, because the loop below indexes the cases by the rows' count.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i].caption, cases[i].caption);
    EXPECT_EQ(rows[i].text, cases[i].text);
    EXPECT_EQ(rows[i].date, cases[i].shownDate);
  }
  // The long cuts end after a whole word, close to their bounds ("…" is 3 bytes).
  for (const auto& [cut, bound] : {std::pair(cut300, kRowTextChars), {cut80, kRowCaptionChars}}) {
    SCOPED_TRACE(bound);
    ASSERT_TRUE(cut.ends_with("…"));
    // The ellipsis is 3 bytes in UTF-8 while the words are ASCII, so kept is both the byte count
    // and the character count of the text before it.
    const std::size_t kept = cut.size() - 3;
    // The character right after the kept text is the space that ended the last kept word, so no
    // word was split.
    EXPECT_EQ(words[kept], ' ');
    EXPECT_EQ(cut.substr(0, kept), words.substr(0, kept));
    // The kept characters plus the one-character ellipsis stay within the bound; a bound of 300,
    // for example, allows at most 299 kept characters.
    EXPECT_LE(kept + 1, bound);
    EXPECT_GT(kept + 1, bound - 8);  // no word here is longer
  }
}

// Traced through the cases: "one two three" at 9 stops after "two", giving 8 characters with the
// ellipsis. In "über café señor" at 12, ü and é count as one character each, giving 10. Nine é at
// 5 keep four é (8 bytes) plus the ellipsis. A comma before the cut is dropped.
TEST(NewsRowText, CutsAfterAWholeWord) {
  const struct {
    const char* name;
    const char* text;
    std::size_t maxChars;
    const char* cut;
  } cases[] = {
      {"fits", "short", 10, "short"},
      {"fits exactly", "abcde", 5, "abcde"},
      {"inside a word", "one two three", 9, "one two…"},
      {"where a word ends", "one two three", 8, "one two…"},
      {"characters, not bytes", "über café señor", 12, "über café…"},
      {"no comma before the ellipsis", "one, two", 6, "one…"},
      {"a long word is cut inside", "a xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 20,
       "a xxxxxxxxxxxxxxxxx…"},
      {"never inside a character", "ééééééééé", 5, "éééé…"},
      {"nothing", "", 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is traced by its name, so a failure says which rule broke.
    EXPECT_EQ(cutOnWord(c.text, c.maxChars), c.cut);
  }
}

// Titles and texts of a feed as sites write them: indented, in CDATA
// sections, a title left blank.
TEST(NewsListFilling, AnIndentedFeedReadsAsOneLineARow) {
  clsRSS rss;
  ASSERT_TRUE(readFeedFile(test::dataFile("feeds/indented-cdata.xml").string(), rss,
                           {.fetched = true, .address = {}})
                  .isOk());
  // The second news has no title, so its caption is taken from the start of its text, and its date
  // ends up empty.
  const std::vector<NewsListRow> rows = rss.listRows("RSS1", 1, 2, "untitled");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].caption, "Title");
  EXPECT_EQ(rows[0].text, "First paragraph, indented. Second & last.");
  EXPECT_EQ(rows[0].date, "Sat, 16 Dec 2023 14:02:33 GMT");
  EXPECT_EQ(rows[1].caption, "Heading The news has no title of its own.");
  EXPECT_EQ(rows[1].date, "");
}

// The program folder points at a fresh temporary folder with an RSS subfolder, so any cache file a
// channel would write lands there and can be looked for.
TEST(NewsListFilling, ProjectItemsListTheirChildrenOrThemselves) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "RSS");
  setProgramFolder(dir.str());
  clsProject project;
  // Add takes kind, title, address and two empty strings and returns the new child, kept by
  // reference to read its key later.
  clsItem& folder = project.objColItems.Add(kFolder, "F", "", "", "");
  folder.objColItems.Add(kFolder, "Sub", "", "", "");
  clsItem& gone = folder.objColItems.Add(kChannel, "Gone", "http://g/", "", "");
  clsItem& ch = folder.objColItems.Add(kChannel, "Ch", "file:///nonexistent/feed.xml", "", "");
  clsItem& page = folder.objColItems.Add(kWebPage, "Page", "http://p/", "", "");
  // Gone is removed before listing, so the folder's listing shows only Sub, Ch and Page.
  project.removeItem(gone.strKey);
  RecordingList list;
  // The images passed show up as 4 for a folder, 3 for a channel and 6 for a web page; 1 and 2 do
  // not appear in these rows.
  ASSERT_TRUE(project.loadList(folder.strKey, list, 4, 3, 1, 2, 6));
  // Item is 1-based: Item(1) is Sub, the first child added.
  EXPECT_EQ(list.adds(),
            (std::vector<std::string>{"Sub||0|4|" + folder.objColItems.Item(1)->strKey,
                                      "Ch|file:///nonexistent/feed.xml|0|3|" + ch.strKey,
                                      "Page|http://p/|0|6|" + page.strKey}));
  // One fill clears the list once before adding.
  EXPECT_EQ(list.clears, 1);
  ASSERT_TRUE(project.loadList(page.strKey, list, 4, 3, 1, 2, 6));
  // A web page has no children, so it lists itself; the earlier folder rows are gone from adds().
  EXPECT_EQ(list.adds(), std::vector<std::string>{"Page|http://p/|0|6|" + page.strKey});
  ASSERT_TRUE(project.loadList(ch.strKey, list, 4, 3, 1, 2, 6));  // a failed load lists nothing
  EXPECT_TRUE(list.adds().empty());
  // A reachable channel never fetched lists nothing either: listing never downloads.
  test::writeFile(dir / "feed.xml", "<rss><channel><item><title>N</title></item></channel></rss>");
  clsItem& unfetched =
      project.objColItems.Add(kChannel, "U", "file://" + (dir / "feed.xml").string(), "", "");
  ASSERT_TRUE(project.loadList(unfetched.strKey, list, 4, 3, 1, 2, 6));
  EXPECT_TRUE(list.adds().empty());
  // No cache file at the channel's local path shows that nothing was fetched.
  EXPECT_FALSE(fileExists(unfetched.localPath()));
  clsItem& empty = project.objColItems.Add(kFolder, "E", "", "", "");
  // An empty folder still succeeds, with no rows.
  ASSERT_TRUE(project.loadList(empty.strKey, list, 4, 3, 1, 2, 6));
  EXPECT_TRUE(list.adds().empty());
  // An unknown key is the only call here for which loadList returns false.
  EXPECT_FALSE(project.loadList("RSS0", list, 4, 3, 1, 2, 6));
}

}  // namespace
}  // namespace zp
