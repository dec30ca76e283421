// Subscriptions in and out as OPML: files in the shapes other readers write,
// hostile files, a second import, and an export read back.
#include "project/Opml.h"

#include <gtest/gtest.h>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/FeedReader.h"
#include "project/PasswordVault.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "support/FuzzOpml.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

// "Folder[child child] rss:Title<address> page:Title<address>" of the items.
std::string shape(const colItems& items) {
  std::string out;
  for (const clsItem& item : items) {
    if (item.strKey.empty()) continue;
    if (!out.empty()) out += ' ';
    if (item.intType == kFolder)
      out += item.strTitle + "[" + shape(item.objColItems) + "]";
    else
      out +=
          (item.intType == kChannel ? "rss:" : "page:") + item.strTitle + "<" + item.strURL + ">";
  }
  return out;
}

size_t countItems(const colItems& items) {
  size_t n = 0;
  for (const clsItem& item : items) n += 1 + countItems(item.objColItems);
  return n;
}

std::string skippedOf(const OpmlImportReport& report) {
  std::string out;
  for (const OpmlImported& s : report.skipped)
    out += s.title + "=" + std::to_string(static_cast<int>(s.skipped)) + " ";
  return out;
}

std::string opmlFile(const char* name) { return test::dataFile(std::string("opml/") + name); }

class Opml : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "RSS");
    setProgramFolder(dir.str());
  }
  test::TempDir dir;
  clsProject project;
};

constexpr int kNoAddress = static_cast<int>(OpmlSkip::noAddress);
constexpr int kNotWeb = static_cast<int>(OpmlSkip::notAWebAddress);

TEST_F(Opml, ReadsTheShapesOtherReadersWrite) {
  const struct {
    const char* file;
    const char* tree;
    std::string skipped;
  } cases[] = {
      {"nested-folders.opml",
       "Tech[rss:LWN.net<https://lwn.net/headlines/rss> "
       "Languages[rss:Rust Blog<https://blog.rust-lang.org/feed.xml>]] "
       "rss:Planet Debian<https://planet.debian.org/rss20.xml> "
       "page:Debian news<https://www.debian.org/News/>",
       ""},
      // Categories are not folders; no type is a feed; xmlurl in lower case;
      // feed:// is the web address of a feed.
      {"flat-with-categories.opml",
       "rss:Ars Technica<http://feeds.arstechnica.com/arstechnica/index> "
       "rss:xkcd<https://xkcd.com/atom.xml> rss:Old reader<http://example.org/old.rss> "
       "rss:Podcast<http://podcasts.example.net/show.xml>",
       ""},
      // Declared ISO-8859-1; title, else text, else the address.
      {"titles-entities-non-ascii.opml",
       "Café & Crème[rss:<Code> \"Review\"<https://code.example/feed?a=1&b=2> "
       "rss:日本語ニュース<https://nihongo.example/rss> "
       "rss:https://untitled.example/feed<https://untitled.example/feed>]",
       ""},
      {"missing-addresses.opml", "Empty folder[] rss:Kept<https://kept.example/feed>",
       "Lost feed=" + std::to_string(kNoAddress) + " Just a site=" + std::to_string(kNoAddress) +
           " Link without url=" + std::to_string(kNoAddress) +
           " Other list=" + std::to_string(kNoAddress) + " Script=" + std::to_string(kNotWeb) +
           " Local page=" + std::to_string(kNotWeb) + " No host=" + std::to_string(kNotWeb) +
           " No host either=" + std::to_string(kNotWeb) + " Line feed=" + std::to_string(kNotWeb) +
           " Also lost=" + std::to_string(kNoAddress) + " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    clsProject fresh;
    const OpmlDocument opml = readOpmlFile(opmlFile(c.file));
    ASSERT_TRUE(opml.status) << static_cast<int>(opml.status.failure());
    const OpmlImportReport report = importOpml(fresh, "", opml.outlines);
    EXPECT_EQ(shape(fresh.objColItems), c.tree);
    EXPECT_EQ(skippedOf(report), c.skipped);
    // Every item added is reported, and the saved project reads back the same.
    EXPECT_EQ(report.added.size(), countItems(fresh.objColItems));
    ASSERT_TRUE(fresh.Save((dir / "project.xml").string()));
    clsProject again;
    ASSERT_TRUE(again.Load((dir / "project.xml").string()));
    EXPECT_EQ(shape(again.objColItems), c.tree);
  }
}

TEST_F(Opml, RefusesFilesThatAreNoSubscriptionList) {
  std::string attributes;
  for (int i = 0; i < 1100; ++i) attributes += " a" + std::to_string(i) + "='x'";
  const struct {
    const char* name;
    std::string bytes;
    Failure failure;
  } cases[] = {
      {"a feed", test::readFile(opmlFile("not-opml.xml")), Failure::notOpml},
      {"not well-formed", test::readFile(opmlFile("not-well-formed.opml")), Failure::notWellFormed},
      // An external entity in an attribute is an error of the document:
      // refused as a whole, the entity never read.
      {"an external entity", test::readFile(opmlFile("external-entity.opml")),
       Failure::notWellFormed},
      {"too many attributes", "<opml><body><outline" + attributes + "/></body></opml>",
       Failure::tooManyAttributes},
      {"no bytes", "", Failure::empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpmlDocument opml = readOpml(c.bytes);
    EXPECT_EQ(opml.status.failure(), c.failure);
    EXPECT_TRUE(opml.outlines.empty());
  }
  EXPECT_EQ(readOpml(test::readFile(opmlFile("not-well-formed.opml"))).status.detail(), 7);
  EXPECT_EQ(readOpmlFile((dir / "missing.opml").string()).status.failure(), Failure::missingFile);
}

TEST_F(Opml, SkipsAddressesInTheProjectAndMergesFolders) {
  clsItem& tech = project.objColItems.Add(kFolder, "Tech", "", "", "");
  tech.objColItems.Add(kChannel, "Mine", "https://lwn.net/headlines/rss", "", "");
  clsItem& target = project.objColItems.Add(kFolder, "Target", "", "", "");
  const OpmlDocument opml = readOpmlFile(opmlFile("nested-folders.opml"));

  // Into the top level: LWN is there already; Tech is merged.
  OpmlImportReport first = importOpml(project, "", opml.outlines);
  EXPECT_EQ(shape(project.objColItems),
            "Tech[rss:Mine<https://lwn.net/headlines/rss> "
            "Languages[rss:Rust Blog<https://blog.rust-lang.org/feed.xml>]] Target[] "
            "rss:Planet Debian<https://planet.debian.org/rss20.xml> "
            "page:Debian news<https://www.debian.org/News/>");
  EXPECT_EQ(skippedOf(first),
            "LWN.net=" + std::to_string(static_cast<int>(OpmlSkip::alreadyInProject)) + " ");
  // The new subtrees and the folders that hold them, for the tree.
  ASSERT_EQ(first.newRoots.size(), 3u);
  EXPECT_EQ(first.newRoots[0].first, tech.strKey);
  EXPECT_EQ(first.newRoots[1].first, "");
  EXPECT_EQ(first.newRoots[2].first, "");

  // Again, into a folder: everything is in the project, no folder is made.
  const std::string before = shape(project.objColItems);
  OpmlImportReport second = importOpml(project, target.strKey, opml.outlines);
  EXPECT_TRUE(second.added.empty());
  EXPECT_TRUE(second.newRoots.empty());
  EXPECT_EQ(second.skipped.size(), 4u);
  EXPECT_EQ(shape(project.objColItems), before);

  // A new feed goes into the folder asked for.
  OpmlOutline extra;
  extra.type = kChannel;
  extra.title = "Extra";
  extra.address = "https://extra.example/feed";
  OpmlImportReport third = importOpml(project, target.strKey, {extra});
  EXPECT_EQ(shape(target.objColItems), "rss:Extra<https://extra.example/feed>");
  ASSERT_EQ(third.newRoots.size(), 1u);
  EXPECT_EQ(third.newRoots[0].first, target.strKey);
}

// What an import adds, the project file holds: folders below the deepest
// nesting it can read back are skipped, and the rest saves and loads again.
TEST_F(Opml, ImportStopsAtTheNestingTheProjectFileHolds) {
  constexpr int kLevels = kMaxFolderDepth + 12;
  OpmlOutline top;
  OpmlOutline* level = &top;
  for (int i = 1; i <= kLevels; ++i) {
    level->type = kFolder;
    level->title = "F" + std::to_string(i);
    OpmlOutline channel;
    channel.type = kChannel;
    channel.title = "C" + std::to_string(i);
    channel.address = "https://x.example/" + std::to_string(i);
    level->children.push_back(channel);
    level->children.emplace_back();
    level = &level->children.back();
  }
  level->type = kChannel;  // the deepest outline
  level->title = "Bottom";
  level->address = "https://x.example/bottom";
  clsItem& target = project.objColItems.Add(kFolder, "Target", "", "", "");
  const OpmlImportReport report = importOpml(project, target.strKey, {top});
  // Target is the first folder level: the file's F1 is the second.
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped.front().title, "F" + std::to_string(kMaxFolderDepth));
  EXPECT_EQ(report.skipped.front().skipped, OpmlSkip::tooDeep);
  EXPECT_EQ(static_cast<int>(report.added.size()), 2 * (kMaxFolderDepth - 1));
  const std::string file = (dir / "Velmora.xml").string();
  PasswordVault vault((dir / "key").string());
  ASSERT_TRUE(project.Save(file, vault));
  clsProject again;
  ASSERT_TRUE(again.Load(file, vault));
  EXPECT_EQ(countItems(again.objColItems), countItems(project.objColItems));
}

TEST_F(Opml, ExportReadBackGivesTheSameTreeWithoutCredentials) {
  clsItem& news = project.objColItems.Add(kFolder, "News & <Views>", "", "", "");
  clsItem& secret = news.objColItems.Add(kChannel, "Café \"quoted\"",
                                         "https://bob:pw123@h.example/feed", "bob", "s3cret");
  news.objColItems.Add(kWebPage, "Home", "https://h.example/", "", "");
  news.objColItems.Add(kFolder, "Empty", "", "", "");
  clsItem& inner = news.objColItems.Add(kFolder, "Inner", "", "", "");
  clsItem& plain = inner.objColItems.Add(kChannel, "日本", "https://jp.example/rss", "", "");
  project.objColItems.Add(kChannel, "Local", "file:///srv/feeds/local.xml", "", "");
  clsItem& gone = project.objColItems.Add(kChannel, "Gone", "https://gone.example/", "", "");
  project.removeItem(gone.strKey);
  // The channels' sites, from their cache files; one far beyond the first read.
  test::writeFile(secret.localPath(),
                  "<?xml version='1.0'?><rss><channel><title>" + std::string(100000, 't') +
                      "</title><link><![CDATA[https://h.example/]]></link></channel></rss>");
  test::writeFile(plain.localPath(),
                  "<rss><channel><image><link>https://img.example/</link></image>"
                  "<link>javascript:alert(1)</link></channel></rss>");

  std::vector<std::string> cacheFiles;
  std::vector<OpmlOutline> outlines = outlinesOf(project.objColItems, &cacheFiles);
  fillSiteAddresses(outlines, cacheFiles);
  const std::string text = writeOpml(outlines, "Zorvik Pelrin");

  for (const char* never : {"bob", "pw123", "s3cret", "Gone", "javascript", "img.example"})
    EXPECT_EQ(text.find(never), std::string::npos) << never;
  EXPECT_NE(text.find("htmlUrl=\"https://h.example/\""), std::string::npos);
  EXPECT_NE(text.find("<opml version=\"2.0\">"), std::string::npos);

  clsProject empty;
  const OpmlDocument opml = readOpml(text);
  ASSERT_TRUE(opml.status);
  importOpml(empty, "", opml.outlines, true);  // Local reads a file
  EXPECT_EQ(shape(empty.objColItems),
            "News & <Views>[rss:Café \"quoted\"<https://h.example/feed> "
            "page:Home<https://h.example/> Empty[] Inner[rss:日本<https://jp.example/rss>]] "
            "rss:Local<file:///srv/feeds/local.xml>");
}

// A channel kept without a title (its address could not be checked) is
// named by its address's host, as the tree names it.
TEST_F(Opml, AChannelWithoutATitleIsExportedUnderItsHost) {
  project.objColItems.Add(kChannel, "", "https://news.example/feed", "", "");
  const std::vector<OpmlOutline> outlines = outlinesOf(project.objColItems, nullptr);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].title, "news.example");
  EXPECT_NE(writeOpml(outlines, "t").find("text=\"news.example\""), std::string::npos);
}

TEST_F(Opml, WritesOnlyCharactersXmlCarries) {
  project.objColItems.Add(kChannel, "Bell\x07 and \xE9t\xE9", "https://c.example/", "", "");
  const std::string text = writeOpml(outlinesOf(project.objColItems, nullptr), "t");
  const OpmlDocument opml = readOpml(text);
  ASSERT_TRUE(opml.status);
  ASSERT_EQ(opml.outlines.size(), 1u);
  EXPECT_EQ(opml.outlines[0].title, "Bell and été");  // the bytes that are not UTF-8 as Latin-1
}

TEST_F(Opml, ChannelLinkOfACacheFile) {
  const struct {
    const char* name;
    std::string content;
    const char* link;
  } cases[] = {
      {"as the cache writer puts it",
       " <rss version='2.0'>\r\n<channel>\r\n  <title><![CDATA[T]]></title>\r\n"
       "  <link><![CDATA[ https://site.example/ ]]></link>\r\n</channel>\r\n</rss>",
       "https://site.example/"},
      {"only news links", "<rss><channel><item><link>https://n/1</link></item></channel></rss>",
       ""},
      {"another format", "<feed><link>https://f/</link></feed>", ""},
      {"damaged after the link", "<rss><channel><link>https://d/</link><item>", "https://d/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::writeFile(dir / "cache.RSS", c.content);
    EXPECT_EQ(channelLinkOfCacheFile((dir / "cache.RSS").string()), c.link);
  }
  EXPECT_EQ(channelLinkOfCacheFile((dir / "none.RSS").string()), "");
}

// The fuzz harness's property over every fixture and every cut of it: the
// export of what was imported imports as the same tree.
TEST_F(Opml, ExportOfAnImportImportsAsTheSameTree) {
  for (const auto& entry : fs::directory_iterator(fs::path(ZP_TEST_DATA) / "opml")) {
    const std::string bytes = test::readFile(entry.path());
    for (size_t cut = 0; cut <= bytes.size(); cut += 7) {
      const auto [first, second] = test::opmlRoundTrip(std::string_view(bytes).substr(0, cut));
      EXPECT_EQ(first, second) << entry.path().filename() << " cut at " << cut;
    }
  }
}

}  // namespace
}  // namespace zp
