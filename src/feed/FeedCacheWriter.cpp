// The body of a channel's cache file: an RSS 2.0 document of our own making.
//
// Layout, every line ending in CR LF (indentation in blanks is part of it):
//    <rss version='2.0' xmlns:content='...'>        (one leading blank)
//   <channel>
//     <title>CDATA</title> ... <ttl>CDATA</ttl>      (two blanks)
//     <image>                                        (two blanks)
//       <title>, <url>, <link>, <width>, <height>    (four blanks)
//     </image>
//   <item>
//       <title> <link> <comments> <author> <pubDate> <category> <subject>
//       <guid isPermaLink='false'> <description>     (four blanks)
//       <content:encoded>  only when there is content
//       <status>New|Read|Deleted</status>            (the only bare value)
//   </item>
//   </channel>
//   </rss>                                           (no line end: the file writer adds it)
// Every value is a CDATA section (see cdata() for how any text stays well-formed).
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

void item(std::string& out, const clsRSSItem& it) {
  out += "<item>\r\n";
  fieldsOf(out, "    ", it, fields::kItem);
  out += "    <status>";
  out += statusWord(it.intStatus);
  out += "</status>\r\n";
  out += "</item>\r\n";
}

void channel(std::string& out, const clsRSSChannel& ch) {
  out += "<channel>\r\n";
  fieldsOf(out, "  ", ch, fields::kChannel);
  out += "  <image>\r\n";
  fieldsOf(out, "    ", ch.objImage, fields::kImage);
  out += "  </image>\r\n";
  ch.objColItems.getXML(out);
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
    for (const clsRSSItem& it : ch.objColItems) {
      size += 400;
      for (const fields::ItemField& f : fields::kItem) size += (it.*(f.member)).size();
    }
  }
  out.reserve(size);
  out += " <rss version='2.0' xmlns:content='";
  out += fields::kContentNamespace;
  out += "'>\r\n";
  objColChannels.getXML(out);
  out += "</rss>";
}

}  // namespace zp
