// Reading a feed from its bytes, every format behind readFeed. The first byte
// chooses strict reading (even: the cache file) or lenient reading (odd: a
// feed as fetched, with its repairs); the rest is the document. Every text of
// the model must be valid UTF-8.
#include "FeedModelCheck.h"
#include "feed/FeedReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool fetched = (data[0] & 1) != 0;
  zp::clsRSS rss;
  zp::readFeed(zp::fuzz::asText(data + 1, size - 1), rss,
               zp::FeedReadOptions{fetched, "https://example.com/news/feed.xml"});
  zp::fuzz::requireUtf8(rss);
  return 0;
}
