// The body of a channel's cache file: an RSS 2.0 document of our own making.
//
// Layout, every line ending in CR LF (indentation in blanks is part of it):
//    <rss version='2.0' xmlns:content='...' xmlns:media='...' xmlns:zp='...'>
//                                                    (one leading blank)
//   <channel>
//     <title>CDATA</title> ... <ttl>CDATA</ttl>      (two blanks)
//     <image>                                        (two blanks)
//       <title>, <url>, <link>, <width>, <height>    (four blanks)
//     </image>
//   <item>
//       <title> <link> <comments> <author> <pubDate> <category> <subject>
//       <guid isPermaLink='false'> <description>     (four blanks)
//       <content:encoded>  only when there is content
//       <enclosure url='' length='' type='' .../>    one per enclosure
//       <media:thumbnail url=''/>                    only when there is one
//       <status>New|Read|Deleted</status>            (a bare value)
//       <zp:starred>1</zp:starred>                   only when starred
//       <zp:firstSeen>seconds</zp:firstSeen>         only when known
//   </item>
//   <zp:removed link='' guid='' title=''/>            one per news retention removed
//   </channel>
//   </rss>                                           (no line end: the file writer adds it)
// Every text is a CDATA section (see cdata() for how any text stays
// well-formed), every attribute value written by appendAttributeValue.
// Enclosures, thumbnail, star, first-seen time and removed news are optional
// elements: a reader that knows none of them reads the rest as before
// (FeedFields.h).
#include "base/TextEncoding.h"
#include "feed/FeedFields.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

constexpr std::string_view kEol = "\r\n";

template <class Model, std::size_t N>
void fieldsOf(std::string& out, std::string_view indent, const Model& model,
              const fields::Field<Model> (&table)[N]) {
  for (const fields::Field<Model>& f : table) {
    const std::string& value = model.*(f.member);
    if (value.empty() && !f.writtenWhenEmpty) continue;
    out += indent;
    out += '<';
    if (!f.prefix.empty()) out.append(f.prefix).append(":");
    out += f.element;
    out += f.attributes;
    out += '>';
    appendCdata(out, value);
    out += "</";
    if (!f.prefix.empty()) out.append(f.prefix).append(":");
    out += f.element;
    out += '>';
    out += kEol;
  }
}

void attribute(std::string& out, std::string_view prefix, std::string_view name,
               std::string_view value) {
  out += ' ';
  if (!prefix.empty()) out.append(prefix).append(":");
  out.append(name).append("='");
  appendAttributeValue(out, value);
  out += '\'';
}

// RSS 2.0's three attributes always, as it asks; ours only with a value.
void enclosure(std::string& out, const Enclosure& e) {
  out += "    <";
  out += fields::kEnclosure;
  attribute(out, {}, "url", e.url);
  attribute(out, {}, "length", e.length);
  attribute(out, {}, "type", e.type);
  for (auto [name, value] : {std::pair<std::string_view, const std::string&>{"medium", e.medium},
                             {"width", e.width},
                             {"height", e.height}})
    if (!value.empty()) attribute(out, fields::kOwnPrefix, name, value);
  out += "/>\r\n";
}

void ownElement(std::string& out, std::string_view name, std::string_view value) {
  out.append("    <").append(fields::kOwnPrefix).append(":").append(name).append(">");
  out.append(value);
  out.append("</").append(fields::kOwnPrefix).append(":").append(name).append(">\r\n");
}

void item(std::string& out, const clsRSSItem& it) {
  out += "<item>\r\n";
  fieldsOf(out, "    ", it, fields::kItem);
  for (const Enclosure& e : it.enclosures) enclosure(out, e);
  if (!it.thumbnail.empty()) {
    out.append("    <").append(fields::kMediaPrefix).append(":").append(fields::kThumbnail);
    attribute(out, {}, "url", it.thumbnail);
    out += "/>\r\n";
  }
  out += "    <status>";
  out += statusWord(it.intStatus);
  out += "</status>\r\n";
  if (it.starred) ownElement(out, fields::kStarred, "1");
  if (it.firstSeen != 0) ownElement(out, fields::kFirstSeen, std::to_string(it.firstSeen));
  out += "</item>\r\n";
}

// Only the parts it has: most removed news are known by link and guid.
void removed(std::string& out, const RememberedNews& news) {
  out.append("  <").append(fields::kOwnPrefix).append(":").append(fields::kRemoved);
  for (auto [name, value] : {std::pair<std::string_view, const std::string&>{"link", news.link},
                             {"guid", news.guid},
                             {"title", news.title}})
    if (!value.empty()) attribute(out, {}, name, value);
  out += "/>\r\n";
}

void channel(std::string& out, const clsRSSChannel& ch) {
  out += "<channel>\r\n";
  fieldsOf(out, "  ", ch, fields::kChannel);
  out += "  <image>\r\n";
  fieldsOf(out, "    ", ch.objImage, fields::kImage);
  out += "  </image>\r\n";
  ch.objColItems.getXML(out);
  for (const RememberedNews& news : ch.removedNews) removed(out, news);
  out += "</channel>\r\n";
}

}  // namespace

void colRSSItems::getXML(std::string& out) const {
  for (const clsRSSItem& it : *this) item(out, it);
}

std::string colRSSItems::getXML() const {
  std::string out;
  getXML(out);
  return out;
}

void colRSSChannels::getXML(std::string& out) const {
  for (const clsRSSChannel& ch : *this) channel(out, ch);
}

std::string colRSSChannels::getXML() const {
  std::string out;
  getXML(out);
  return out;
}

std::string clsRSS::getXML() const {
  std::string out;
  appendXML(out);
  return out;
}

void clsRSS::appendXML(std::string& out) const {
  // The texts, and the markup around them (about 320 bytes an item, less
  // the fields left out): more than that is rare (CDATA split around "]]>").
  std::size_t size = out.size() + 1024;
  for (const clsRSSChannel& ch : objColChannels) {
    size += 1024 + ch.strDescription.size() + ch.strTitle.size();
    for (const RememberedNews& news : ch.removedNews)
      size += 64 + news.link.size() + news.guid.size() + news.title.size();
    for (const clsRSSItem& it : ch.objColItems) {
      size += 400 + it.thumbnail.size();
      for (const fields::ItemField& f : fields::kItem) size += (it.*(f.member)).size();
      for (const Enclosure& e : it.enclosures) size += 64 + e.url.size() + e.type.size();
    }
  }
  out.reserve(size);
  out += " <rss version='2.0' xmlns:content='";
  out += fields::kContentNamespace;
  out.append("' xmlns:").append(fields::kMediaPrefix).append("='").append(ns::kMedia);
  out.append("' xmlns:").append(fields::kOwnPrefix).append("='").append(ns::kOwn);
  out += "'>\r\n";
  objColChannels.getXML(out);
  out += "</rss>";
}

}  // namespace zp
