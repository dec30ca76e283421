// Real-world odd feeds: each one loads without a crash or a hang, and what it
// yields survives the cache file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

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
    }
  }
  return out;
}

TEST(Corpus, EveryFeedLoadsQuicklyAndSurvivesTheCacheFile) {
  fs::path corpus = fs::path(ZP_SOURCE_DIR) / ".." / "shared" / "corpus";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int files = 0, wellFormed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    ++files;
    auto start = std::chrono::steady_clock::now();
    clsRSS rss;
    Status read = readFeedFile(entry.path().string(), rss);
    EXPECT_NE(read.failure(), Failure::missingFile) << entry.path();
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << entry.path();
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(wellFormed, 0);
}

}  // namespace
}  // namespace zp
