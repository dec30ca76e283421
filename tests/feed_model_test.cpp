// The keyed collections of the feed model.
#include <gtest/gtest.h>

#include "feed/clsRSS.h"

namespace zp {
namespace {

// A fresh key is expected to be "RSSItem" plus Count()+1, stepping past numbers already taken:
// with RSSItem2 and RSSItem3 present, 3 is taken, so 4; with only RSSItem3, 2 is free.
TEST(FeedCollections, FreshKeysFillUpDensely) {
  const struct {
    const char* name;
    std::vector<std::string> present;  // keys added first, in order
    const char* next;
  } cases[] = {
      {"empty", {}, "RSSItem1"},
      {"two dense", {"RSSItem1", "RSSItem2"}, "RSSItem3"},
      {"2 and 3 present", {"RSSItem2", "RSSItem3"}, "RSSItem4"},
      {"only 3 present", {"RSSItem3"}, "RSSItem2"},
      {"other names", {"x", "y"}, "RSSItem3"},
  };
  for (const auto& c : cases) {
    colRSSItems items;
    for (const std::string& k : c.present) items.Add(k);
    EXPECT_EQ(items.Add().strKey, c.next) << c.name;
  }
  colRSSItems items;
  // A key of only spaces is handled like no key at all.
  EXPECT_EQ(items.Add("   ").strKey, "RSSItem1");  // blanks count as empty
  colRSSChannels channels;
  EXPECT_EQ(channels.Add().strKey, "RSSChannel1");
}

TEST(FeedCollections, LookupByKeyWithoutCaseAndByPosition) {
  colRSSItems items;
  clsRSSItem& first = items.Add();
  items.Add().strTitle = "second";
  // Keys match without regard to case, and lookup returns the stored element itself.
  EXPECT_EQ(items.Item("rssitem1"), &first);
  EXPECT_EQ(items.Item(2)->strTitle, "second");
  // Positions count from 1; 0 and past the end give nullptr, not an exception.
  EXPECT_EQ(items.Item(0), nullptr);
  EXPECT_EQ(items.Item(3), nullptr);
  EXPECT_EQ(items.Item("RSSItem9"), nullptr);
  EXPECT_THROW(items.Add("rssITEM2"), std::invalid_argument);
  // Removing a missing position or key is a quiet no-op.
  items.Remove(0);
  items.Remove("nothing");
  EXPECT_EQ(items.Count(), 2);
  items.Remove("RSSITEM1");
  EXPECT_EQ(items.Count(), 1);
  EXPECT_EQ(items.Item("RSSItem2")->strTitle, "second");
  // Later elements close up by position but keep their keys.
  EXPECT_EQ(items.Item(1)->strKey, "RSSItem2");
}

TEST(FeedCollections, ReferencesSurviveGrowth) {
  colRSSItems items;
  clsRSSItem& first = items.Add();
  first.strTitle = "kept";
  // Many additions must not move stored elements, so earlier references stay valid.
  for (int i = 0; i < 10000; ++i) items.Add();
  EXPECT_EQ(first.strTitle, "kept");
  EXPECT_EQ(items.Item(1), &first);
  colRSSChannels channels;
  EXPECT_TRUE(channels.Add().RSSImage().strURL.empty());  // always has an image record
}

}  // namespace
}  // namespace zp
