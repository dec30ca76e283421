#pragma once
// The media of a news item as the XML formats write them: RSS's enclosure,
// Atom's enclosure link and Media RSS (media:content, media:thumbnail and the
// media:group around them). Shared by the RSS and the Atom reader.
#include <functional>
#include <string>
#include <string_view>

#include "feed/clsRSSItem.h"

namespace zp {

struct XmlStartTag;

// An address of the document made absolute against where it stands.
using ResolveAddress = std::function<std::string(std::string_view)>;

// The enclosure a start tag describes: its address in the attribute urlName,
// its size in lengthName, its type in "type".
Enclosure enclosureOf(const XmlStartTag& tag, std::string_view urlName, std::string_view lengthName,
                      const ResolveAddress& resolve);

// Reads a Media RSS element of an item, or of a media:group or media:content
// in it: media:content adds an enclosure, media:thumbnail gives the thumbnail
// when the item has none yet (Media RSS lists the most important one first).
// True for the elements whose children may carry more of them: media:group
// and media:content.
bool readMediaElement(const XmlStartTag& tag, clsRSSItem& item, const ResolveAddress& resolve);

}  // namespace zp
