// Real-world odd feeds: each one loads without a crash (a hang runs into the
// suite's time-out), and what it yields survives the cache file.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

// Every field of every channel and item, joined.
std::string allFields(const clsRSS& rss) {
  std::string out;
  auto add = [&](const std::string& s) { out += s + '\x1F'; };
  for (const clsRSSChannel& ch : rss.objColChannels) {
    for (const std::string* s :
         {&ch.strTitle, &ch.strURL, &ch.strDescription, &ch.strLanguage, &ch.strCopyright,
          &ch.strLastBuildDate, &ch.strPubDate, &ch.strGenerator, &ch.strTtl, &ch.objImage.strTitle,
          &ch.objImage.strURL, &ch.objImage.strLink, &ch.objImage.strWidth, &ch.objImage.strHeight})
      add(*s);
    for (const clsRSSItem& it : ch.objColItems) {
      for (const std::string* s :
           {&it.strTitle, &it.strLink, &it.strComments, &it.strAuthor, &it.strPubDate,
            &it.strCategory, &it.strSubject, &it.strGuid, &it.strDescription, &it.strContent})
        add(*s);
      add(std::to_string(it.intStatus));
      add(it.thumbnail);
      for (const Enclosure& e : it.enclosures)
        for (const std::string* s : {&e.url, &e.type, &e.length, &e.medium, &e.width, &e.height})
          add(*s);
      add(std::to_string(it.starred) + " " + std::to_string(it.firstSeen));
    }
  }
  return out;
}

TEST(Corpus, EveryFeedLoadsAndSurvivesTheCacheFile) {
  fs::path corpus = (fs::path(ZP_SOURCE_DIR) / ".." / "shared" / "corpus").lexically_normal();
  if (!fs::is_directory(corpus)) {
    const std::string why = "SKIPPED: the feed corpus folder " + corpus.string() +
                            " is absent, so no real-world feed was tried";
    std::cout << why << std::endl;  // shows in the ctest log too
    GTEST_SKIP() << why;
  }
  int files = 0, wellFormed = 0, atomChannels = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    ++files;
    const std::string bytes = test::readFile(entry.path());
    // As a download: read leniently, so broken files give what they can.
    clsRSS fetched;
    Status asFetched =
        readFeed(bytes, fetched, {.fetched = true, .address = "http://example.org/"});
    EXPECT_NE(asFetched.failure(), Failure::contentError) << entry.path();
    if (entry.path().string().find("atom") != std::string::npos && asFetched)
      atomChannels += fetched.objColChannels.Count();
    // As the cache file is read: strictly, and what it gives survives the file.
    clsRSS rss;
    Status read = readFeed(bytes, rss);
    if (read.failure() != Failure::notWellFormed && read.failure() != Failure::empty) {
      ++wellFormed;
      EXPECT_TRUE(read.resultCode() == 0 || read.resultCode() == 3) << entry.path();
      // The cache file written from it is well-formed and gives the same news.
      std::string file =
          utf8ToLatin1("<?xml version='1.0'  encoding='iso-8859-1' ?>\r\n" + rss.getXML() + "\r\n");
      clsRSS back;
      ASSERT_TRUE(readFeed(file, back).isOk()) << entry.path();
      EXPECT_EQ(allFields(back), allFields(rss)) << entry.path();
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(wellFormed, 0);
  EXPECT_GT(atomChannels, 0);  // Atom feeds are read, not passed over
}

}  // namespace
}  // namespace zp
