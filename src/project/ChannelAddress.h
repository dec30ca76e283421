#pragma once
// What an address typed into the channel dialog turns out to be: a feed, or a
// web page that announces one feed or several, or none, or nothing that
// could be read. Plain code for a worker thread; the dialog fetches.
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "feed/FeedDiscovery.h"
#include "retrieval/Download.h"

namespace zp {

struct AddressAnswer {
  enum class Kind {
    feed,    // address is the feed to keep
    choose,  // the page announces several: feeds to choose from
    noFeed,  // a web page that announces none
    failed,  // nothing usable came: status says why
  };
  Kind kind = Kind::failed;
  std::string address;
  std::vector<DiscoveredFeed> feeds;
  Status status;
};

// Whether the dialog looks at the address at all: http, https and file only.
bool isCheckableAddress(std::string_view address);

// The answer to the fetch of address: a document that reads as a feed is
// the feed; an HTML page is searched for the feeds it announces (one is
// taken as the address).
AddressAnswer readAddressAnswer(std::string_view address, const FetchedDocument& document);

}  // namespace zp
