// The cache file's round trip: a feed read from bytes (strict or lenient by
// the first byte, as in the feed harness) is written as a channel's cache
// file, the way a refresh stores it, and read again; the model must come back
// field for field, with every text valid UTF-8.
#include <filesystem>

#include "FeedModelCheck.h"
#include "base/DataLocations.h"
#include "feed/FeedReader.h"
#include "project/clsItem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zp::setProgramFolder(zp::fuzz::scratchFolder());
  std::filesystem::create_directories(zp::cacheFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool fetched = (data[0] & 1) != 0;
  zp::clsItem channel;
  channel.intType = zp::kChannel;
  channel.strURL = "https://example.com/news/feed.xml";
  zp::readFeed(zp::fuzz::asText(data + 1, size - 1), channel.objRSS,
               zp::FeedReadOptions{fetched, channel.strURL});
  zp::fuzz::requireUtf8(channel.objRSS);

  const zp::Status written = channel.writeXML();
  if (!written)
    zp::fuzz::fail("the cache file could not be written", zp::failureName(written.failure()));
  zp::clsRSS again;
  const zp::Status read = zp::readFeedFile(channel.localPath(), again);
  if (!read) {
    zp::fuzz::fail("the cache file does not read again", zp::failureName(read.failure()),
                   channel.objRSS.getXML());
  }
  zp::fuzz::requireEqual(channel.objRSS, again);
  return 0;
}
