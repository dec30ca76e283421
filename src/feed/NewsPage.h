#pragma once
// The frame of the news page; the banners and news blocks between them come
// from clsRSS::writeHTML.
#include <iosfwd>
#include <string_view>
#include <vector>

#include "feed/clsRSSChannel.h"

namespace zp {

// Everything up to and including "<body>": the head with the UTF-8 charset
// line, the escaped title and the stylesheet.
void writeNewsPageStart(std::ostream& out, std::string_view title);
// "</body>" and "</html>".
void writeNewsPageEnd(std::ostream& out);
// A notice at the top of the page (why a channel could not be refreshed),
// as escaped text.
void writeNewsPageNotice(std::ostream& out, std::string_view text);

struct NewsPageLabels;
class clsRSS;

// A channel's banner: its picture, name, date, description and copyright.
void writeChannelBanner(std::ostream& out, const clsRSSChannel& channel,
                        const NewsPageLabels& labels);
// The block of one news on a channel's or folder's page; a new one is of
// class "new" beside "itemList".
void writeNewsBlock(std::ostream& out, const clsRSSItem& news, const NewsPageLabels& labels);

// A channel as its folder's page shows it: the banner's fields, the few news
// shown (channel.objColItems, keys kept) and how many listed news are left out.
// A folder's page stays small however many news its channels hold.
struct ChannelExcerpt {
  clsRSSChannel channel;
  int more = 0;
};

// Enough to see what a channel brings; with hundreds of channels in a folder
// more than a few each make a page the web engine takes long to lay out.
inline constexpr int kFolderPageNews = 5;

// Per channel of rss: its new news first, then the others that are listed
// (not Deleted), each in document order, at most perChannel in all.
std::vector<ChannelExcerpt> excerptOf(const clsRSS& rss, int perChannel = kFolderPageNews);

// The banner and news blocks of one excerpt, then moreText (escaped) when
// news were left out.
void writeChannelExcerpt(std::ostream& out, const ChannelExcerpt& excerpt,
                         const NewsPageLabels& labels, std::string_view moreText);

// What the page of one news shows beside the fields of the feed, as the
// window knows it: the news's enclosures and whether it is starred go here.
struct NewsItemPageExtras {};

// The whole page of one news (frame included): a header with its channel's
// name (a link to the channel's site) and the link to the article (id and
// class "zp-open-article", for the window to catch), its title as a link to
// the article (without title, the start of its text or labels.untitled), its
// author, category, subject and date (labels.date), then its content
// (content:encoded) or else its description, sanitised. Plain texts are
// escaped and links checked as on the channel's page.
void writeNewsItemPage(std::ostream& out, const clsRSSChannel& channel, const clsRSSItem& item,
                       const NewsPageLabels& labels, const NewsItemPageExtras& extras = {});

}  // namespace zp
