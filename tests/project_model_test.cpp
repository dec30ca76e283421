// Project items: keys, search by plain and news keys, clearing.
#include <gtest/gtest.h>

#include "project/ItemKeys.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {
namespace {

// Builds the tree F > S > C with a top-level web page P, then checks that Search finds items below
// folders, resolves news keys, and returns nothing for keys it does not hold.
TEST(ProjectModel, SearchFindsItemsBelowFoldersByPlainAndNewsKeys) {
  clsProject project;
  clsItem& folder = project.objColItems.Add(kFolder, "F", "", "", "");
  clsItem& sub = folder.objColItems.Add(kFolder, "S", "", "", "");
  clsItem& channel = sub.objColItems.Add(kChannel, "C", "http://h/", "", "");
  clsItem& page = project.objColItems.Add(kWebPage, "P", "http://p/", "", "");
  EXPECT_EQ(project.objColItems.Search(channel.strKey), &channel);
  // A news key is the channel's key, the separator, "RSSChannel1", the separator and "RSSItem2";
  // Search resolves it to the channel item that owns the news.
  EXPECT_EQ(project.objColItems.Search(channel.strKey + "\xC2\xAC"
                                                        "RSSChannel1\xC2\xAC"
                                                        "RSSItem2"),
            &channel);
  EXPECT_EQ(project.objColItems.Search(page.strKey), &page);
  EXPECT_EQ(project.objColItems.Search(""), nullptr);
  EXPECT_EQ(project.objColItems.Search("RSS999999"), nullptr);
  // A key whose next digit differs is another key.
  EXPECT_EQ(project.objColItems.Search(channel.strKey + "0"), nullptr);
  // The keys are copied first, so the checks after removeItem do not read through sub or channel.
  std::string removedKey = sub.strKey;
  std::string channelKey = channel.strKey;
  project.removeItem(removedKey);
  EXPECT_EQ(project.objColItems.Search(removedKey), nullptr);
  EXPECT_EQ(project.objColItems.Search(channelKey), nullptr);  // its subtree went with it
}

// newItemKey and colItems::Add draw from one counter. Each key is "RSS" followed by a number one
// above the last: if a is RSS41, then b is RSS42 and the folder gets RSS43.
TEST(ProjectModel, KeysComeFromOneCounter) {
  std::string a = newItemKey();
  std::string b = newItemKey();
  EXPECT_EQ(a.rfind("RSS", 0), 0u);
  EXPECT_EQ(std::stol(b.substr(3)), std::stol(a.substr(3)) + 1);
  colItems items;
  EXPECT_EQ(std::stol(items.Add(kFolder, "", "", "", "").strKey.substr(3)),
            std::stol(b.substr(3)) + 1);
  // Passing a key that is already in use as the sixth argument throws std::invalid_argument, so
  // keys stay unique.
  EXPECT_THROW(items.Add(kFolder, "", "", "", "", items.Item(1)->strKey), std::invalid_argument);
}

TEST(ProjectModel, ClearingAndCountingNews) {
  clsItem channel;
  channel.intType = kChannel;
  clsRSSChannel& ch = channel.objRSS.objColChannels.Add();
  ch.objColItems.Add();
  ch.objColItems.Add().intStatus = Read;
  // Of the two news added, one is set to Read, so one counts as new.
  EXPECT_EQ(channel.countNewItems(), 1);
  channel.Clear();
  EXPECT_EQ(channel.objRSS.objColChannels.Count(), 0);
  clsItem folder;
  folder.objColItems.Add(kFolder, "x", "", "", "");
  // A folder counts no news for a subfolder that holds no channels.
  EXPECT_EQ(folder.countNewItems(), 0);
  folder.Clear();
  EXPECT_EQ(folder.objColItems.Count(), 0);
}

// The expected names keep only ASCII letters, digits and dots of the address, so "_", ":", "/",
// "?", "&", "=" and "Ü" go. They end in ".RSS" for a channel and in a bare "." for a web page.
TEST(ProjectModel, LocalFileNames) {
  const struct {
    int type;
    const char* url;
    const char* expected;
  } cases[] = {
      {kChannel, "http://host/news/feed_1.xml", "httphostnewsfeed1.xml.RSS"},
      {kChannel, "http://h/a-b/c?x=1&y=Ü", "httphabcx1y.RSS"},
      {kChannel, "file:///tmp/f.xml", "filetmpf.xml.RSS"},
      {kWebPage, "http://h/p", "httphp."},
  };
  for (const auto& c : cases) {
    clsItem item;
    item.intType = c.type;
    item.strURL = c.url;
    EXPECT_EQ(item.LocalFile(), c.expected) << c.url;
  }
}

}  // namespace
}  // namespace zp
