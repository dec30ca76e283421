#include "feed/FeedDiscovery.h"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>

#include "base/TextEncoding.h"
#include "base/UrlResolve.h"
#include "feed/HtmlNesting.h"

namespace zp {
namespace {

// Not plain "application/json": WordPress announces its REST API's record of
// every page with it, which is no feed.
constexpr std::string_view kFeedTypes[] = {"APPLICATION/RSS+XML", "APPLICATION/ATOM+XML",
                                           "APPLICATION/RDF+XML", "APPLICATION/FEED+JSON"};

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

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One tag as the scan reads it, the way the parser's tokenizer splits it: a
// quoted attribute value may hold ">".
struct Tag {
  std::size_t end = std::string_view::npos;  // one past its ">"; npos when cut off
  std::string name;                          // lower case
  bool endTag = false;
  std::size_t attributes = 0;
};

// The tag at html[at], which is "<" and a letter or "</" and a letter.
Tag readTag(std::string_view html, std::size_t at) {
  Tag tag;
  std::size_t i = at + 1;
  tag.endTag = html[i] == '/';
  if (tag.endTag) ++i;
  for (; i < html.size() && !isBlank(html[i]) && html[i] != '/' && html[i] != '>'; ++i)
    tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
  while (i < html.size()) {
    while (i < html.size() && (isBlank(html[i]) || html[i] == '/')) ++i;
    if (i == html.size()) break;
    if (html[i] == '>') {
      tag.end = i + 1;
      break;
    }
    ++tag.attributes;
    // The name: its first character may be "=", as the tokenizer allows.
    for (++i;
         i < html.size() && !isBlank(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=';
         ++i) {
    }
    while (i < html.size() && isBlank(html[i])) ++i;
    if (i == html.size() || html[i] != '=') continue;
    for (++i; i < html.size() && isBlank(html[i]); ++i) {
    }
    if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
      const std::size_t close = html.find(html[i], i + 1);
      i = close == std::string_view::npos ? html.size() : close + 1;
    } else {
      while (i < html.size() && !isBlank(html[i]) && html[i] != '>') ++i;
    }
  }
  return tag;
}

// Where the text of a script, style, title or textarea that ends at
// "</name" (any letter case) ends, or npos when it runs to the end.
std::size_t rawTextEnd(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos;
       at = html.find("</", at + 2)) {
    std::string_view candidate = html.substr(at + 2, name.size());
    if (upperCase(candidate) == upperCase(name)) return at;
  }
  return std::string_view::npos;
}

// The elements the parser puts in a page's head; any other ends it.
bool headHolds(std::string_view name) {
  static constexpr std::string_view kNames[] = {"html",    "head",   "base",    "basefont",
                                                "bgsound", "link",   "meta",    "title",
                                                "style",   "script", "noscript"};
  return std::ranges::find(kNames, name) != std::end(kNames);
}

bool holdsRawText(std::string_view name) {
  return name == "script" || name == "style" || name == "title" || name == "textarea";
}

}  // namespace

std::string_view discoveryScope(std::string_view html) {
  const std::string_view bounded = utf8PrefixOfAtMost(html, kDiscoveryBytes);
  std::size_t end = bounded.size();
  std::size_t headEnd = bounded.size();  // where the parser would end the head on its own
  std::size_t rootAttributes = 0;        // of every <html> tag: the parser merges them
  std::size_t at = bounded.find('<');
  while (at != std::string_view::npos && at + 1 < bounded.size()) {
    const std::string_view rest = bounded.substr(at);
    if (rest.starts_with("<!--")) {
      const std::size_t close = bounded.find("-->", at + 4);
      if (close == std::string_view::npos) break;
      at = bounded.find('<', close + 3);
      continue;
    }
    const bool startTag = isAsciiLetter(rest[1]);
    const bool endTag = rest.size() > 2 && rest[1] == '/' && isAsciiLetter(rest[2]);
    if (!startTag && !endTag) {
      if (rest[1] == '!' || rest[1] == '?') {  // a declaration, up to its ">"
        const std::size_t close = bounded.find('>', at);
        if (close == std::string_view::npos) break;
        at = close;
      }
      at = bounded.find('<', at + 1);
      continue;
    }
    const Tag tag = readTag(bounded, at);
    if (tag.name == "html" && !tag.endTag) rootAttributes += tag.attributes;
    // A tag cut off by the bound is dropped by the parser, yet its attributes
    // would still be compared.
    if (tag.end == std::string_view::npos ||
        (tag.endTag ? tag.name == "head" : tag.name == "body") ||
        tag.attributes > kMaxDiscoveryAttributes || rootAttributes > kMaxDiscoveryAttributes) {
      end = at;
      break;
    }
    if (!tag.endTag && headEnd == bounded.size() && !headHolds(tag.name)) headEnd = at;
    at = tag.end;
    if (!tag.endTag && holdsRawText(tag.name)) {
      at = rawTextEnd(bounded, at, tag.name);
      continue;
    }
    at = bounded.find('<', at);
  }
  std::string_view scope = html.substr(0, end);
  if (!nestsTooDeep(scope)) return scope;
  scope = html.substr(0, std::min(end, headEnd));
  return nestsTooDeep(scope) ? std::string_view() : scope;
}

namespace {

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
  static const GumboOptions options = [] {
    GumboOptions o = kGumboDefaultOptions;
    o.max_errors = 0;  // of no use here; recording them costs
    return o;
  }();
  const std::string_view scope = discoveryScope(html);
  auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
      gumbo_parse_with_options(&options, scope.data(), scope.size()), destroy);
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
