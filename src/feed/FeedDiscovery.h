#pragma once
// Finding the feeds a web page announces, so that a site's own address can
// be subscribed to: the <link rel="alternate"> elements of RSS, Atom and JSON
// Feed types; and the icon it names, for the channel's picture.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

struct DiscoveredFeed {
  std::string address;  // absolute
  std::string title;    // the link's title, may be empty
  bool operator==(const DiscoveredFeed&) const = default;
};

// Discovery reads no more of a page than this, and cuts it before a tag with
// more attributes than kMaxDiscoveryAttributes (the parser compares each
// attribute with every one before it in its tag; the attributes of repeated
// <html> tags add up the same way).
inline constexpr std::size_t kDiscoveryBytes = 256 * 1024;
inline constexpr std::size_t kMaxDiscoveryAttributes = 256;

// The start of the page that discovery parses: up to its "</head>" or
// "<body>" (a comment or script that names them does not count), at most
// kDiscoveryBytes, and before any tag with too many attributes. A start that
// nests deeper than browsers build ends where the parser would end the head
// on its own, at the first element a head cannot hold; one that still nests
// too deep is not read at all.
std::string_view discoveryScope(std::string_view html);

// The feeds the HTML page announces within its discoveryScope(), in page
// order without repeats, their addresses resolved against the page's
// <base href> and pageAddress. Only http and https addresses are kept.
std::vector<DiscoveredFeed> discoverFeeds(std::string_view html, std::string_view pageAddress);

// The address of the page's own icon: the first <link rel="icon"> (or
// "shortcut icon") within its discoveryScope(), resolved as above; "" when it has none or it is not
// http or https.
std::string discoverIcon(std::string_view html, std::string_view pageAddress);

}  // namespace zp
