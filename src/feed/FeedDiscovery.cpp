#include "feed/FeedDiscovery.h"

#include <gumbo.h>

#include <memory>

#include "base/TextEncoding.h"
#include "base/UrlResolve.h"

namespace zp {
namespace {

constexpr std::string_view kFeedTypes[] = {"APPLICATION/RSS+XML", "APPLICATION/ATOM+XML",
                                           "APPLICATION/RDF+XML"};

std::string_view attribute(const GumboElement& e, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&e.attributes, name);
  return a ? std::string_view(a->value) : std::string_view();
}

// True when the space-separated list of link types names the type (upper case).
bool namesType(std::string_view rel, std::string_view type) {
  std::string upper = upperCase(rel);
  std::string_view rest = upper;
  while (!rest.empty()) {
    std::size_t start = rest.find_first_not_of(" \t\r\n\f");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    std::size_t end = rest.find_first_of(" \t\r\n\f");
    if (rest.substr(0, end) == type) return true;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  return false;
}

bool isFeedType(std::string_view type) {
  std::string upper = upperCase(trimBlanks(type.substr(0, type.find(';'))));
  for (std::string_view t : kFeedTypes)
    if (upper == t) return true;
  return false;
}

bool isHttp(std::string_view address) {
  std::string upper = upperCase(address.substr(0, 8));
  return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://");
}

// The elements of the document in document order, iteratively: a page's
// nesting depth is the page's choice.
template <class Visit>
void forEachElement(const GumboNode* root, Visit visit) {
  std::vector<const GumboNode*> stack{root};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    visit(node->v.element);
    const GumboVector& children = node->v.element.children;
    for (unsigned i = children.length; i > 0; --i)
      stack.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
  }
}

// What a page announces: its feeds and its icon, addresses as written, and
// the base they resolve against.
struct PageLinks {
  std::string base;
  std::vector<std::pair<std::string, std::string>> feeds;  // href, title
  std::string icon;                                        // href of the first icon link
  bool iconSeen = false;
};

PageLinks readPageLinks(std::string_view html, std::string_view pageAddress) {
  PageLinks page;
  page.base = std::string(pageAddress);
  auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&kGumboDefaultOptions, output); };
  std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
      gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()), destroy);
  if (!parsed) return page;
  bool baseSeen = false;
  forEachElement(parsed->root, [&](const GumboElement& e) {
    if (e.tag == GUMBO_TAG_BASE && !baseSeen) {
      baseSeen = true;  // only the first counts, as in browsers
      std::string resolved = resolveUrl(attribute(e, "href"), pageAddress);
      if (!resolved.empty()) page.base = resolved;
    } else if ((e.tag == GUMBO_TAG_LINK || e.tag == GUMBO_TAG_A) &&
               namesType(attribute(e, "rel"), "ALTERNATE") && isFeedType(attribute(e, "type"))) {
      page.feeds.emplace_back(std::string(attribute(e, "href")),
                              std::string(trimBlanks(attribute(e, "title"))));
    } else if (e.tag == GUMBO_TAG_LINK && !page.iconSeen &&
               namesType(attribute(e, "rel"), "ICON") && !attribute(e, "href").empty()) {
      page.iconSeen = true;  // "icon" and "shortcut icon" alike
      page.icon = std::string(trimBlanks(attribute(e, "href")));
    }
  });
  return page;
}

}  // namespace

std::vector<DiscoveredFeed> discoverFeeds(std::string_view html, std::string_view pageAddress) {
  PageLinks page = readPageLinks(html, pageAddress);
  std::vector<DiscoveredFeed> feeds;
  for (const auto& [href, title] : page.feeds) {
    std::string address = resolveUrl(href, page.base);
    if (address.empty() || !isHttp(address)) continue;
    bool seen = false;
    for (const DiscoveredFeed& f : feeds) seen = seen || f.address == address;
    if (!seen) feeds.push_back({address, title});
  }
  return feeds;
}

std::string discoverIcon(std::string_view html, std::string_view pageAddress) {
  PageLinks page = readPageLinks(html, pageAddress);
  if (!page.iconSeen) return {};
  std::string address = resolveUrl(page.icon, page.base);
  return isHttp(address) ? address : std::string();
}

}  // namespace zp
