/*
 * Turns the fetch of an address typed into the channel dialog into an answer. readFeed first
 * decides whether the bytes are a feed; otherwise discoverFeeds searches them as a page, and the
 * number of feeds found picks the kind.
 */
#include "project/ChannelAddress.h"

#include "base/TextEncoding.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"

namespace zp {

bool isCheckableAddress(std::string_view address) {
  const std::string upper = upperCase(address.substr(0, 8));
  return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://") ||
         upper.starts_with("FILE://");
}

AddressAnswer readAddressAnswer(std::string_view address, const FetchedDocument& document) {
  AddressAnswer answer;
  answer.address = std::string(address);
  if (!document.status) {
    answer.status = document.status;
    return answer;
  }
  clsRSS rss;
  FeedReadOptions options;
  options.fetched = true;
  options.address = answer.address;
  const Status read = readFeed(document.bytes, rss, options);
  if (read) {
    answer.kind = AddressAnswer::Kind::feed;
    return answer;
  }
  // Taken before discovery: an HTML page with no announced feed answers noFeed, while any other
  // unreadable document stays failed with the reader's status.
  const bool htmlPage = read.failure() == Failure::notAFeed && read.detail() == kNotAFeedHtmlPage;
  answer.feeds = discoverFeeds(toUtf8Guessing(document.bytes), address);
  // A single announced feed replaces the page's address, so the dialog keeps the feed.
  if (answer.feeds.size() == 1) {
    answer.kind = AddressAnswer::Kind::feed;
    answer.address = answer.feeds.front().address;
  } else if (answer.feeds.size() > 1) {
    answer.kind = AddressAnswer::Kind::choose;
  } else if (htmlPage) {
    answer.kind = AddressAnswer::Kind::noFeed;
  } else {
    answer.status = read;
  }
  return answer;
}

}  // namespace zp
