// The news page shown in the reading pane: a banner per channel, then one block
// per news item, written as UTF-8 HTML. Feed HTML passes the sanitiser, plain
// texts are escaped, and every link is checked, so a feed cannot put script or
// local-file links into the page. A label whose value is empty is left out
// rather than shown alone.
#include "feed/NewsPage.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "base/TextEncoding.h"
#include "feed/HtmlEscape.h"
#include "feed/HtmlSanitizer.h"
#include "feed/NewsKey.h"
#include "feed/NewsPageLabels.h"
#include "feed/NewsPageStyle.h"
#include "feed/NewsRowText.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

constexpr std::string_view kEol = "\r\n";

// True for a text that reads as a number, as a width or height must to be written.
bool isNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  bool digits = false, point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      digits = true;
    else if (c == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

std::string link(std::string_view url, std::string_view base) {
  return escapeAttribute(safeLinkUrl(url, base));
}

void line(std::ostream& out, std::string_view text) { out << text << kEol; }

// A feed's HTML as the page carries it: sanitised, and with its pictures
// loaded only as they come into view, so that a long page (a folder's) does
// not ask the network for every picture of every news at once.
std::string pageHtml(std::string_view html, std::string_view base) {
  const std::string clean = sanitizeHtml(html, base);
  // The sanitiser writes every element itself: "<img" begins only an image.
  // Copied in one pass: inserting in place moved the rest of the text once
  // per picture, which a text of many thousands made slow.
  constexpr std::string_view kImage = "<img", kLazy = " loading=\"lazy\"";
  std::string out;
  out.reserve(clean.size());
  std::size_t from = 0;
  for (std::size_t at = clean.find(kImage); at != std::string::npos;
       at = clean.find(kImage, at + 1)) {
    const std::size_t end = at + kImage.size();
    if (end < clean.size() && (clean[end] == ' ' || clean[end] == '>' || clean[end] == '/')) {
      out.append(clean, from, end - from);
      out += kLazy;
      from = end;
    }
  }
  out.append(clean, from);
  return out;
}

void imageLine(std::ostream& out, const clsRSSChannel& ch) {
  const clsRSSImage& img = ch.objImage;
  if (img.strURL.empty()) return;
  out << "<A href='" << link(img.strLink, ch.strURL) << "'><IMG src='"
      << link(img.strURL, ch.strURL) << "'";
  if (isNumber(img.strWidth)) out << " width='" << escapeAttribute(img.strWidth) << "'";
  if (isNumber(img.strHeight)) out << " height='" << escapeAttribute(img.strHeight) << "'";
  out << " border='0' alt='" << escapeAttribute(img.strTitle) << "'></A>" << kEol;
}

}  // namespace

void writeChannelBanner(std::ostream& out, const clsRSSChannel& ch, const NewsPageLabels& labels) {
  line(out, "<DIV class='banner'>");
  imageLine(out, ch);
  line(out, "<SPAN class='channelName'>");
  out << "<A class='channelName' href='" << link(ch.strURL, {}) << "'>" << escapeHtml(ch.strTitle)
      << "</A>" << kEol;
  line(out, "</SPAN>");
  line(out, "&nbsp;");
  const std::string& date = ch.strLastBuildDate.empty() ? ch.strPubDate : ch.strLastBuildDate;
  if (!date.empty())
    out << "<SPAN class='lastUpdateTime'>(" << escapeHtml(labels.lastUpdate) << "&nbsp;"
        << escapeHtml(labels.date(date)) << ")</SPAN><BR>" << kEol;
  line(out, "<SPAN class='feedItemCountInfo'></SPAN>");
  line(out, "<p></p>");
  line(out, "<DIV class='channelDescription'>");
  line(out, pageHtml(ch.strDescription, ch.strURL));
  line(out, "</DIV>");
  if (!ch.strCopyright.empty()) {
    line(out, "<p></p>");
    line(out, "<DIV class='channelDescription'>");
    out << escapeHtml(labels.copyright) << "&nbsp;" << escapeHtml(ch.strCopyright) << kEol;
    line(out, "</DIV>");
  }
  line(out, "</DIV>");
}

void writeNewsBlock(std::ostream& out, const clsRSSItem& it, const NewsPageLabels& labels) {
  // Closed at its end, spaced and ruled by the stylesheet, its marker drawn
  // by it: a block per news adds no depth and no element of its own.
  line(out, it.intStatus == New ? "<DIV class='itemList new'>" : "<DIV class='itemList'>");
  out << "<DIV class='itemTitle'><A href='" << link(it.strLink, {}) << "'>"
      << escapeHtml(it.strTitle) << "</A></DIV>" << kEol;
  line(out, "<DIV class='itemDescription'>");
  line(out, pageHtml(it.strContent.empty() ? it.strDescription : it.strContent, it.strLink));
  line(out, "</DIV>");
  line(out, "<DIV class='itemDetails'>");
  if (!it.strCategory.empty())
    out << escapeHtml(labels.category) << "&nbsp;" << escapeHtml(it.strCategory);
  if (!it.strCategory.empty() && !it.strSubject.empty()) out << "&nbsp;&nbsp;&nbsp;";
  if (!it.strSubject.empty())
    out << escapeHtml(labels.subject) << "&nbsp;" << escapeHtml(it.strSubject);
  if (!it.strCategory.empty() || !it.strSubject.empty()) out << "<BR>" << kEol;
  if (!it.strAuthor.empty())
    out << escapeHtml(labels.author) << "&nbsp;" << escapeHtml(it.strAuthor) << "<BR>" << kEol;
  if (!it.strPubDate.empty())
    out << escapeHtml(labels.published) << "&nbsp;" << escapeHtml(labels.date(it.strPubDate))
        << "<BR>" << kEol;
  line(out, "</DIV>");
  line(out, "</DIV>");
}

void colRSSItems::writeHTML(std::ostream& out, std::string_view strKey,
                            const NewsPageLabels& labels) const {
  auto parts = splitNewsKey(strKey);
  for (const clsRSSItem& it : *this) {
    if (parts.size() > 1 && it.strKey != parts.at(2)) continue;
    if (it.intStatus == Deleted) continue;
    writeNewsBlock(out, it, labels);
  }
}

void colRSSChannels::writeHTML(std::ostream& out, std::string_view strKey,
                               const NewsPageLabels& labels) const {
  auto parts = splitNewsKey(strKey);
  for (const clsRSSChannel& ch : *this) {
    if (parts.size() > 1 && ch.strKey != parts[1]) continue;
    writeChannelBanner(out, ch, labels);
    ch.objColItems.writeHTML(out, strKey, labels);
  }
}

void clsRSS::writeHTML(std::ostream& out, std::string_view strKey,
                       const NewsPageLabels& labels) const {
  objColChannels.writeHTML(out, strKey, labels);
}

std::vector<ChannelExcerpt> excerptOf(const clsRSS& rss, int perChannel) {
  std::vector<ChannelExcerpt> out;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    ChannelExcerpt& e = out.emplace_back();
    e.channel.strKey = ch.strKey;
    e.channel.copyFieldsFrom(ch);
    int listed = 0;
    for (const clsRSSItem& it : ch.objColItems) listed += it.intStatus != Deleted;
    auto take = [&](bool wantNew) {
      for (const clsRSSItem& it : ch.objColItems) {
        if (e.channel.objColItems.Count() >= perChannel) return;
        if (it.intStatus == Deleted || (it.intStatus == New) != wantNew) continue;
        clsRSSItem& copy = e.channel.objColItems.Add(it.strKey);
        copy.copyContentFrom(it);
        copy.intStatus = it.intStatus;
      }
    };
    take(true);
    take(false);
    e.more = listed - e.channel.objColItems.Count();
  }
  return out;
}

void writeChannelExcerpt(std::ostream& out, const ChannelExcerpt& excerpt,
                         const NewsPageLabels& labels, std::string_view moreText) {
  writeChannelBanner(out, excerpt.channel, labels);
  for (const clsRSSItem& it : excerpt.channel.objColItems) writeNewsBlock(out, it, labels);
  if (excerpt.more > 0) out << "<DIV class='moreNews'>" << escapeHtml(moreText) << "</DIV>" << kEol;
}

namespace {

// "12.3 MB" for a size in bytes as a feed writes it; "" when it is none.
std::string readableSize(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > 15 ||
      !std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  const double n = std::stod(std::string(bytes));
  if (n <= 0) return {};
  const char* units[] = {"B", "KB", "MB", "GB", "TB"};
  int unit = 0;
  double shown = n;
  while (shown >= 1000 && unit < 4) {
    shown /= 1000;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", shown, units[unit]);
  return text;
}

// The news's files: a player for sound and video the pane can play, a
// picture for pictures, and for each a link with its type and size.
void writeEnclosures(std::ostream& out, const clsRSSItem& item, const NewsPageLabels& labels) {
  std::vector<std::pair<std::string, const Enclosure*>> files;
  for (const Enclosure& e : item.enclosures)
    if (std::string url = link(e.url, item.strLink); !url.empty()) files.emplace_back(url, &e);
  if (files.empty()) return;
  line(out, "<DIV class='enclosures'>");
  out << "<H2>" << escapeHtml(labels.enclosures) << "</H2>" << kEol;
  for (const auto& [url, e] : files) {
    const std::string kind = !e->medium.empty() ? e->medium : e->type.substr(0, e->type.find('/'));
    line(out, "<DIV class='enclosure'>");
    if (kind == "audio")
      out << "<audio controls preload='none' src='" << url << "'></audio><BR>" << kEol;
    else if (kind == "video")
      out << "<video controls preload='none' src='" << url << "'></video><BR>" << kEol;
    else if (kind == "image")
      out << "<img loading='lazy' src='" << url << "' alt=''><BR>" << kEol;
    std::string name = e->url.substr(e->url.find_last_of('/') + 1);
    name = name.substr(0, name.find_first_of("?#"));
    if (name.empty()) name = e->url;
    std::string about = e->type;
    if (const std::string size = readableSize(e->length); !size.empty())
      about += (about.empty() ? "" : ", ") + size;
    out << "<A href='" << url << "'>" << escapeHtml(name) << "</A>";
    if (!about.empty()) out << " <SPAN class='enclosureAbout'>(" << escapeHtml(about) << ")</SPAN>";
    out << kEol;
    line(out, "</DIV>");
  }
  line(out, "</DIV>");
}

}  // namespace

void writeNewsItemPage(std::ostream& out, const clsRSSChannel& channel, const clsRSSItem& item,
                       const NewsPageLabels& labels,
                       [[maybe_unused]] const NewsItemPageExtras& extras) {
  const std::string& html = item.strContent.empty() ? item.strDescription : item.strContent;
  const std::string title = newsRowTexts(item.strTitle, html, labels.untitled).caption;
  const std::string article = link(item.strLink, {});
  writeNewsPageStart(out, title);

  line(out, "<DIV class='newsHeader'>");
  out << "<SPAN class='channelName'><A href='" << link(channel.strURL, {}) << "'>"
      << escapeHtml(channel.strTitle) << "</A></SPAN>" << kEol;
  if (item.starred)
    out << "<SPAN class='starred'>&#9733; " << escapeHtml(labels.starred) << "</SPAN>" << kEol;
  if (!article.empty())
    out << "<A id='zp-open-article' class='zp-open-article' href='" << article << "'>"
        << escapeHtml(labels.openArticle) << "</A>" << kEol;
  line(out, "</DIV>");

  line(out, "<DIV class='newsItem'>");
  if (article.empty())
    out << "<H1 class='newsTitle'>" << escapeHtml(title) << "</H1>" << kEol;
  else
    out << "<H1 class='newsTitle'><A href='" << article << "'>" << escapeHtml(title) << "</A></H1>"
        << kEol;
  line(out, "<DIV class='newsDetails'>");
  const std::pair<const std::string&, const std::string&> details[] = {
      {labels.author, item.strAuthor},
      {labels.category, item.strCategory},
      {labels.subject, item.strSubject},
  };
  for (const auto& [label, value] : details)
    if (!trimBlanks(value).empty())
      out << "<SPAN class='newsDetail'>" << escapeHtml(label) << "&nbsp;"
          << escapeHtml(collapseBlanks(value)) << "</SPAN>" << kEol;
  if (!trimBlanks(item.strPubDate).empty())
    out << "<SPAN class='newsDetail'>" << escapeHtml(labels.published) << "&nbsp;"
        << escapeHtml(labels.date(std::string(trimBlanks(item.strPubDate)))) << "</SPAN>" << kEol;
  line(out, "</DIV>");
  line(out, "<DIV class='newsBody'>");
  line(out, pageHtml(html, item.strLink));
  line(out, "</DIV>");
  writeEnclosures(out, item, labels);
  line(out, "</DIV>");
  writeNewsPageEnd(out);
}

void writeNewsPageStart(std::ostream& out, std::string_view title) {
  line(out, "<html>");
  line(out, "<head>");
  line(out, "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>");
  out << "<title>" << escapeHtml(title) << "</title>" << kEol;
  writeNewsPageStyle(out);
  line(out, "</head>");
  line(out, "<body>");
}

void writeNewsPageNotice(std::ostream& out, std::string_view text) {
  out << "<DIV class='notice'>" << escapeHtml(text) << "</DIV>" << kEol;
}

void writeNewsPageEnd(std::ostream& out) {
  line(out, "</body>");
  line(out, "</html>");
}

}  // namespace zp
