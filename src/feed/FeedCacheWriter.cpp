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
#include "feed/clsRSS.h"

namespace zp {
namespace {

constexpr std::string_view kEol = "\r\n";

void field(std::string& out, std::string_view indent, std::string_view open, std::string_view close,
           std::string_view value) {
  out += indent;
  out += open;
  appendCdata(out, value);
  out += close;
  out += kEol;
}

void item(std::string& out, const clsRSSItem& it) {
  constexpr std::string_view in = "    ";
  out += "<item>\r\n";
  field(out, in, "<title>", "</title>", it.strTitle);
  field(out, in, "<link>", "</link>", it.strLink);
  field(out, in, "<comments>", "</comments>", it.strComments);
  field(out, in, "<author>", "</author>", it.strAuthor);
  field(out, in, "<pubDate>", "</pubDate>", it.strPubDate);
  field(out, in, "<category>", "</category>", it.strCategory);
  field(out, in, "<subject>", "</subject>", it.strSubject);
  field(out, in, "<guid isPermaLink='false'>", "</guid>", it.strGuid);
  field(out, in, "<description>", "</description>", it.strDescription);
  if (!it.strContent.empty())
    field(out, in, "<content:encoded>", "</content:encoded>", it.strContent);
  out += in;
  out += "<status>";
  out += statusWord(it.intStatus);
  out += "</status>\r\n";
  out += "</item>\r\n";
}

void channel(std::string& out, const clsRSSChannel& ch) {
  constexpr std::string_view in = "  ";
  constexpr std::string_view in4 = "    ";
  out += "<channel>\r\n";
  field(out, in, "<title>", "</title>", ch.strTitle);
  field(out, in, "<link>", "</link>", ch.strURL);
  field(out, in, "<description>", "</description>", ch.strDescription);
  field(out, in, "<language>", "</language>", ch.strLanguage);
  field(out, in, "<copyright>", "</copyright>", ch.strCopyright);
  field(out, in, "<lastBuildDate>", "</lastBuildDate>", ch.strLastBuildDate);
  field(out, in, "<pubDate>", "</pubDate>", ch.strPubDate);
  field(out, in, "<generator>", "</generator>", ch.strGenerator);
  field(out, in, "<ttl>", "</ttl>", ch.strTtl);
  out += "  <image>\r\n";
  field(out, in4, "<title>", "</title>", ch.objImage.strTitle);
  field(out, in4, "<url>", "</url>", ch.objImage.strURL);
  field(out, in4, "<link>", "</link>", ch.objImage.strLink);
  field(out, in4, "<width>", "</width>", ch.objImage.strWidth);
  field(out, in4, "<height>", "</height>", ch.objImage.strHeight);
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
  std::string out =
      " <rss version='2.0' xmlns:content='http://purl.org/rss/1.0/modules/content/'>\r\n";
  objColChannels.getXML(out);
  out += "</rss>";
  return out;
}

}  // namespace zp
