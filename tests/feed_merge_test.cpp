// Merging a fresh feed into the stored document, counting and marking read.
#include <gtest/gtest.h>

#include "feed/clsRSS.h"

namespace zp {
namespace {

// Items that the merge adds are expected to carry this value as their firstSeen, shown as "now" in
// the media test.
constexpr std::int64_t kNow = 1'700'000'000;  // the merge's time

// The fields come in the order the tables give them positionally (link, date, title, status,
// guid), and later fields have defaults. So {"a", "1", "A"} is a New item with no guid, no star,
// firstSeen 0 and no media.
struct It {
  std::string link, date, title;
  int status = New;
  std::string guid = {};
  bool starred = false;
  std::int64_t firstSeen = 0;
  std::string media = {};  // an enclosure's address and, with ".jpg", the thumbnail
};
struct Ch {
  std::string title;
  std::vector<It> items;
};

// Builds the document through Add() calls, so channels and items keep table order. Only an item
// with media gets an enclosure (its url, with the other five fields empty) and a thumbnail named
// after it; without media, both stay empty.
clsRSS makeDoc(const std::vector<Ch>& channels) {
  clsRSS rss;
  for (const Ch& c : channels) {
    clsRSSChannel& ch = rss.objColChannels.Add();
    ch.strTitle = c.title;
    for (const It& i : c.items) {
      clsRSSItem& it = ch.objColItems.Add();
      it.strLink = i.link;
      it.strPubDate = i.date;
      it.strTitle = i.title;
      it.intStatus = i.status;
      it.strGuid = i.guid;
      it.starred = i.starred;
      it.firstSeen = i.firstSeen;
      if (!i.media.empty()) {
        it.enclosures = {{i.media, "", "", "", "", ""}};
        it.thumbnail = i.media + ".jpg";
      }
    }
  }
  return rss;
}

// "channel{title/date/status,...}" per channel.
std::string summary(const clsRSS& rss) {
  // Prints the status as a number. The expected strings show New as 0, Read as 1 and Deleted as 2,
  // e.g. "C{A/1/1,B/1/0}".
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    if (!out.empty()) out += " ";
    out += ch.strTitle + "{";
    for (const clsRSSItem& it : ch.objColItems) {
      // A "{" just written means this is the channel's first item, so no comma goes before it.
      if (out.back() != '{') out += ",";
      out += it.strTitle + "/" + it.strPubDate + "/" + std::to_string(it.intStatus);
    }
    out += "}";
  }
  return out;
}

TEST(FeedMerge, Cases) {
  const struct {
    const char* name;
    std::vector<Ch> stored, fresh;
    // The value Merge is expected to return: true only when the stored document changed.
    bool changed;
    const char* after;
  } cases[] = {
      {"new item appended after kept ones",
       {{"C", {{"a", "1", "A", Read}, {"b", "1", "B"}}}},
       {{"C", {{"b", "1", "B"}, {"c", "1", "C"}}}},
       true,
       "C{A/1/1,B/1/0,C/1/0}"},
      {"same items and dates change nothing",
       {{"C", {{"a", "1", "A", Read}}}},
       {{"C", {{"a", "1", "A2"}}}},
       false,
       "C{A/1/1}"},
      {"changed date updates a read item, which stays read",
       {{"C", {{"a", "1", "A", Read}}}},
       {{"C", {{"a", "2", "A2"}}}},
       true,
       "C{A2/2/1}"},
      {"deleted item is neither updated nor added again",
       {{"C", {{"a", "1", "A", Deleted}}}},
       {{"C", {{"a", "2", "A2"}}}},
       false,
       "C{A/1/2}"},
      {"dates equal up to case and blanks",
       {{"C", {{"a", "mon, 1 jan", "A"}}}},
       {{"C", {{"a", " MON, 1 JAN ", "A2"}}}},
       false,
       "C{A/mon, 1 jan/0}"},
      {"links differing in case are different items",
       {{"C", {{"http://x/A", "1", "A", Read}}}},
       {{"C", {{"http://x/a", "1", "a"}}}},
       true,
       "C{A/1/1,a/1/0}"},
      {"channel titles match trimmed and without case",
       {{"News", {{"a", "1", "A"}}}},
       {{" NEWS ", {{"b", "1", "B"}}}},
       true,
       " NEWS {A/1/0,B/1/0}"},
      {"renamed channel is added beside the old one",
       {{"Old", {{"a", "1", "A", Read}}}},
       {{"New", {{"a", "1", "A"}}}},
       true,
       "Old{A/1/1} New{A/1/0}"},
      {"two stored channels of one title both take the news",
       {{"C", {}}, {"C", {{"a", "1", "A"}}}},
       {{"C", {{"a", "1", "A"}, {"b", "1", "B"}}}},
       true,
       "C{A/1/0,B/1/0} C{A/1/0,B/1/0}"},
      {"a unique link is the same news whatever its title",
       {{"C", {{"a", "1", "A1", Read}}}},
       {{"C", {{"a", "2", "A2"}}}},
       true,
       "C{A2/2/1}"},
      {"items sharing a link are told apart by guid",
       {{"C", {{"s", "1", "Up", Read, "g1"}, {"s", "1", "Down", New, "g2"}}}},
       {{"C",
         {{"s", "2", "Up again", New, "g1"},
          {"s", "1", "Down", New, "g2"},
          {"s", "1", "Maintenance", New, "g3"}}}},
       true,
       "C{Up again/2/1,Down/1/0,Maintenance/1/0}"},
      {"items sharing a link without guids are told apart by title",
       {{"C", {{"s", "1", "A", Read}, {"s", "1", "B"}}}},
       {{"C", {{"s", "1", "B"}, {"s", "2", "A"}, {"s", "1", "C"}}}},
       true,
       "C{A/2/1,B/1/0,C/1/0}"},
      {"one fresh item takes at most one stored copy",
       {{"C", {{"a", "1", "A1", Read}, {"a", "1", "A2"}}}},
       {{"C", {{"a", "2", "A3"}}}},
       true,
       "C{A1/1/1,A2/1/0,A3/2/0}"},
      {"copies left by many-to-one matching heal: the lost news come back once",
       {{"C", {{"s", "1", "One", Read, "g1"}, {"s", "1", "One", Read, "g1"}}}},
       {{"C", {{"s", "1", "One", New, "g1"}, {"s", "1", "Two", New, "g2"}}}},
       true,
       "C{One/1/1,One/1/1,Two/1/0}"},
      // Items without a link are told apart by guid, then by title.
      {"link-less items with other guids are separate news",
       {{"C", {{"", "1", "X", Read, "g1"}}}},
       {{"C", {{"", "1", "Y", New, "g2"}}}},
       true,
       "C{X/1/1,Y/1/0}"},
      {"link-less items with one guid are the same news",
       {{"C", {{"", "1", "X", Read, "g1"}}}},
       {{"C", {{"", "2", "X2", New, "g1"}}}},
       true,
       "C{X2/2/1}"},
      {"link-less guid-less items are told apart by title",
       {{"C", {{"", "1", "X", Read}, {"", "1", "Y"}}}},
       {{"C", {{"", "2", "Y"}, {"", "1", "Z"}}}},
       true,
       "C{X/1/1,Y/2/0,Z/1/0}"},
      {"duplicates in the fresh feed are kept, one each",
       {{"C", {}}},
       {{"C", {{"a", "1", "A"}, {"a", "2", "A"}}}},
       true,
       "C{A/1/0,A/2/0}"},
      {"a feed without channels changes nothing",
       {{"C", {{"a", "1", "A"}}}},
       {},
       false,
       "C{A/1/0}"},
  };
  for (const auto& c : cases) {
    clsRSS stored = makeDoc(c.stored);
    clsRSS fresh = makeDoc(c.fresh);
    // Merges into stored, which changes in place, while fresh is only read, so the same fresh
    // document can be merged a second time below.
    EXPECT_EQ(stored.Merge(fresh, kNow), c.changed) << c.name;
    EXPECT_EQ(summary(stored), c.after) << c.name;
    // Matching is one to one: the same feed again never brings news.
    EXPECT_FALSE(stored.Merge(fresh, kNow)) << "again: " << c.name;
    EXPECT_EQ(summary(stored), c.after) << "again: " << c.name;
  }
}

// What the program keeps about an item, beside its content: the star and
// the first-seen time stay with the stored item; media fill in only where
// the stored item has none.
TEST(FeedMerge, StarFirstSeenAndMedia) {
  // "link:star:firstSeen:media:status" per item.
  auto summary = [](const clsRSS& rss) {
    // Per item: channel title, link, "*" or "-" for the star, firstSeen, the first enclosure's url
    // plus "+thumbnail" if present, and the status number. For example, "C/a:*:100:new+new.jpg:1".
    std::string out;
    for (const clsRSSChannel& ch : rss.objColChannels) {
      for (const clsRSSItem& it : ch.objColItems) {
        std::string media = it.enclosures.empty() ? "" : it.enclosures.front().url;
        if (!it.thumbnail.empty()) media += "+" + it.thumbnail;
        out += (out.empty() ? "" : " ") + ch.strTitle + "/" + it.strLink + ":" +
               (it.starred ? "*" : "-") + ":" + std::to_string(it.firstSeen) + ":" + media + ":" +
               std::to_string(it.intStatus);
      }
    }
    return out;
  };
  // The firstSeen expected on items the merge adds, as the stamp is kNow.
  const std::string now = std::to_string(kNow);
  const struct {
    const char* name;
    const char* freshTitle;
    std::vector<It> stored, fresh;
    bool changed;
    // A std::string, so the expected text can be built with now spliced in.
    std::string after;
  } cases[] = {
      {"a refreshed item keeps its star, first-seen time and status",
       "C",
       {{.link = "a",
         .date = "1",
         .title = "T",
         .status = Read,
         .starred = true,
         .firstSeen = 100,
         .media = "old"}},
       {{.link = "a", .date = "2", .title = "T", .media = "new"}},
       true,
       "C/a:*:100:new+new.jpg:1"},
      {"an unchanged item keeps them too, and its media",
       "C",
       {{.link = "a",
         .date = "1",
         .title = "T",
         .starred = true,
         .firstSeen = 100,
         .media = "old"}},
       {{.link = "a", .date = "1", .title = "T", .media = "new"}},
       false,
       "C/a:*:100:old+old.jpg:0"},
      {"a new item is first seen at the merge, and a feed stars none",
       "C",
       {{.link = "a", .date = "1", .title = "T", .starred = true, .firstSeen = 100}},
       {{.link = "a", .date = "1", .title = "T"},
        {.link = "b", .date = "1", .title = "T", .starred = true, .firstSeen = 5}},
       true,
       "C/a:*:100::0 C/b:-:" + now + "::0"},
      {"a new channel's items are first seen at the merge",
       "D",
       {{.link = "a", .date = "1", .title = "T", .firstSeen = 100}},
       {{.link = "a", .date = "1", .title = "T", .starred = true, .firstSeen = 5}},
       true,
       "C/a:-:100::0 D/a:-:" + now + "::0"},
      {"an item stored before media were kept takes them, as no news",
       "C",
       {{.link = "a", .date = "1", .title = "T", .firstSeen = 100}},
       {{.link = "a", .date = "1", .title = "T", .media = "m"}},
       false,
       "C/a:-:100:m+m.jpg:0"},
      {"a deleted item takes nothing",
       "C",
       {{.link = "a",
         .date = "1",
         .title = "T",
         .status = Deleted,
         .starred = true,
         .firstSeen = 100}},
       {{.link = "a", .date = "2", .title = "T", .media = "m"}},
       false,
       "C/a:*:100::2"},
  };
  for (const auto& c : cases) {
    clsRSS stored = makeDoc({{"C", c.stored}});
    // The fresh document holds one channel titled freshTitle. "D" does not match the stored "C",
    // so its items arrive as a new channel.
    EXPECT_EQ(stored.Merge(makeDoc({{c.freshTitle, c.fresh}}), kNow), c.changed) << c.name;
    EXPECT_EQ(summary(stored), c.after) << c.name;
  }
}

TEST(FeedMerge, AFirstFetchIsFirstSeenOnceAndNoLater) {
  clsRSS rss = makeDoc({{"C", {{"a", "1", "A"}, {"b", "1", "B"}}}});
  // Item(…) counts from 1, so this gives the second item in the first channel an earlier
  // firstSeen.
  rss.objColChannels.Item(1)->objColItems.Item(2)->firstSeen = 100;
  rss.markFirstSeen(kNow);
  // Only items whose firstSeen is still 0 are stamped. The first call stamps item 1 with kNow, and
  // this later call finds nothing left to stamp, so item 1 keeps kNow and item 2 keeps 100.
  rss.markFirstSeen(kNow + 60);
  EXPECT_EQ(rss.objColChannels.Item(1)->objColItems.Item(1)->firstSeen, kNow);
  EXPECT_EQ(rss.objColChannels.Item(1)->objColItems.Item(2)->firstSeen, 100);
}

TEST(FeedMerge, NewItemsGetFreshKeysAfterTheStoredOnes) {
  clsRSS stored = makeDoc({{"C", {{"a", "1", "A"}, {"b", "1", "B"}}}});
  clsRSS fresh = makeDoc({{"C", {{"c", "1", "C"}}}, {"D", {{"d", "1", "D"}}}});
  ASSERT_TRUE(stored.Merge(fresh, kNow));
  // The item appended to channel C follows the two stored ones, so it is expected to get the key
  // RSSItem3. The unmatched channel D becomes the second channel, RSSChannel2.
  EXPECT_EQ(stored.objColChannels.Item(1)->objColItems.Item(3)->strKey, "RSSItem3");
  EXPECT_EQ(stored.objColChannels.Item(2)->strKey, "RSSChannel2");
}

TEST(FeedMerge, CountAndMarkRead) {
  clsRSS rss = makeDoc({{"C",
                         {{"http://x/1", "", "n1"},
                          {"http://x/2", "", "n2"},
                          {"http://x/1", "", "r", Read},
                          {"http://x/1", "", "d", Deleted}}},
                        {"D", {{" http://X/1 ", "", "other channel"}}}});
  // Only items with status New count: n1 and n2 here, not the Read r or the Deleted d. Adding the
  // New item in D makes 3 for the whole document.
  EXPECT_EQ(rss.objColChannels.Item(1)->countNewItems(), 2);
  EXPECT_EQ(rss.countNewItems(), 3);
  EXPECT_FALSE(rss.markReadRSS("HTTP://X/3"));
  EXPECT_TRUE(rss.markReadRSS("HTTP://X/1"));
  EXPECT_EQ(summary(rss), "C{n1//1,n2//0,r//1,d//2} D{other channel//1}");
  EXPECT_TRUE(rss.markReadRSS("HTTP://X/1"));  // already read still counts as a match
  // Only n2 is still New after the marking.
  EXPECT_EQ(rss.countNewItems(), 1);
}

}  // namespace
}  // namespace zp
