#pragma once
// Finding the feeds a web page announces, so that a site's own address can
// be subscribed to: the <link rel="alternate"> elements of RSS and Atom types;
// and the icon it names, for the channel's picture.
#include <string>
#include <string_view>
#include <vector>

namespace zp {

struct DiscoveredFeed {
  std::string address;  // absolute
  std::string title;    // the link's title, may be empty
  bool operator==(const DiscoveredFeed&) const = default;
};

// The feeds the HTML page announces, in page order without repeats, their
// addresses resolved against the page's <base href> and pageAddress. Only
// http and https addresses are kept.
std::vector<DiscoveredFeed> discoverFeeds(std::string_view html, std::string_view pageAddress);

// The address of the page's own icon: the first <link rel="icon"> (or
// "shortcut icon"), resolved as above; "" when it has none or it is not http
// or https.
std::string discoverIcon(std::string_view html, std::string_view pageAddress);

}  // namespace zp
