/*
 * Turns a parsed feed document into the records the search index keeps. indexedNewsOf walks every
 * channel and item in document order, numbering both from 1, and gives each news an identity, a
 * print of its texts, its date and its marks. It also keeps a pointer to the item, so
 * indexedTextOf can read the plain texts later, but only while the document lives.
 */
#include "search/IndexedNews.h"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "base/TextEncoding.h"
#include "feed/HtmlText.h"
#include "feed/NewsDate.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// Mixes the hashes of seven fields in a fixed order, so a change to any of them changes the print.
// The result depends on std::hash, so prints match only when made by the same standard library.
std::uint64_t printOf(const clsRSSItem& it) {
  std::uint64_t print = 1469598103934665603ULL;
  for (const std::string* field : {&it.strTitle, &it.strAuthor, &it.strCategory, &it.strSubject,
                                   &it.strDescription, &it.strContent, &it.strPubDate}) {
    print ^=
        std::hash<std::string_view>()(*field) + 0x9e3779b97f4a7c15ULL + (print << 6) + (print >> 2);
  }
  return print;
}

// Gives the link, then "\ng" and the trimmed guid, or "\nt" and the trimmed title when the guid is
// blank. For example, link "a", no guid and title " X " give "a\ntX"; the marker keeps a guid from
// equalling a title.
std::string identityOf(const clsRSSItem& it) {
  std::string identity = it.strLink;
  const std::string_view guid = trimBlanks(it.strGuid);
  identity += guid.empty() ? "\nt" : "\ng";
  identity += guid.empty() ? trimBlanks(it.strTitle) : guid;
  return identity;
}

// HTML as text; a text without markup or entities needs no parser.
std::string plainText(std::string_view text) {
  // No '<' and no '&' means there is no tag or entity to read, so the text is copied as it is.
  if (text.find_first_of("<&") == std::string_view::npos) return std::string(text);
  return htmlToPlainText(text);
}

}  // namespace

std::vector<IndexedNews> indexedNewsOf(const clsRSS& document) {
  std::vector<IndexedNews> out;
  std::unordered_map<std::string, int> seen;
  int channelNo = 0;
  for (const clsRSSChannel& channel : document.objColChannels) {
    ++channelNo;
    int itemNo = 0;
    for (const clsRSSItem& it : channel.objColItems) {
      IndexedNews news;
      news.identity = identityOf(it);
      // The first news with an identity keeps it as it is. The second gets "\n#2" and the third
      // "\n#3", so identities stay unique within one document, as the writer's map of rows needs.
      if (const int repeat = ++seen[news.identity]; repeat > 1)
        news.identity += "\n#" + std::to_string(repeat);
      news.print = printOf(it);
      news.channelNo = channelNo;
      news.itemNo = ++itemNo;
      // A zero firstSeen counts as unknown; when neither date can be used, the date is 0.
      news.date =
          newsSortInstant(it.strPubDate, it.firstSeen ? std::optional(it.firstSeen) : std::nullopt)
              .value_or(0);
      news.status = static_cast<ItemStatus>(it.intStatus);
      news.starred = it.starred;
      news.item = &it;
      out.push_back(std::move(news));
    }
  }
  return out;
}

IndexedText indexedTextOf(const clsRSSItem& it) {
  IndexedText text;
  text.title = plainText(it.strTitle);
  text.author = it.strAuthor;
  text.categories = it.strCategory;
  if (!it.strSubject.empty()) text.categories.append(" ").append(it.strSubject);
  text.body = plainText(it.strDescription);
  // An empty description always gives way to the content, because find of "" returns 0. Otherwise
  // the content replaces the body when it holds the body's first 200 characters, and is appended
  // after a space when it does not.
  if (!it.strContent.empty()) {
    std::string content = plainText(it.strContent);
    // A description is often the content's first lines: kept once.
    if (content.find(text.body.substr(0, 200)) == std::string::npos)
      text.body.append(" ").append(content);
    else
      text.body = std::move(content);
  }
  return text;
}

}  // namespace zp
