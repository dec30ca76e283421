/*
 * Turns Media RSS start tags into enclosures and a thumbnail on an item, resolving each address
 * through the caller's function; enclosureOf also builds enclosures for other formats' tags.
 */
#include "feed/ItemMedia.h"

#include "base/TextEncoding.h"
#include "base/XmlSax.h"
#include "feed/FeedFields.h"

namespace zp {
namespace {

std::string trimmedAttribute(const XmlStartTag& tag, std::string_view name) {
  return std::string(trimBlanks(tag.attributeValue(name)));
}

}  // namespace

Enclosure enclosureOf(const XmlStartTag& tag, std::string_view urlName, std::string_view lengthName,
                      const ResolveAddress& resolve) {
  Enclosure e;
  // A blank address stays empty instead of going to resolve.
  std::string_view url = trimBlanks(tag.attributeValue(urlName));
  if (!url.empty()) e.url = resolve(url);
  e.type = trimmedAttribute(tag, "type");
  e.length = trimmedAttribute(tag, lengthName);
  return e;
}

bool readMediaElement(const XmlStartTag& tag, clsRSSItem& item, const ResolveAddress& resolve) {
  if (tag.uri != ns::kMedia) return false;
  // media:group adds nothing itself; returning true lets the caller read the children it holds.
  if (tag.localName == "group") return true;
  if (tag.localName == "content") {
    Enclosure e = enclosureOf(tag, "url", "fileSize", resolve);
    e.medium = trimmedAttribute(tag, "medium");
    e.width = trimmedAttribute(tag, "width");
    e.height = trimmedAttribute(tag, "height");
    item.addEnclosure(std::move(e));
    return true;
  }
  // Only the first thumbnail with a non-blank url is kept; a blank one leaves room for a later
  // one.
  if (tag.localName == fields::kThumbnail && item.thumbnail.empty()) {
    std::string_view url = trimBlanks(tag.attributeValue("url"));
    if (!url.empty()) item.thumbnail = resolve(url);
  }
  // Thumbnails and other Media RSS elements return false: their children are not read for media.
  return false;
}

}  // namespace zp
