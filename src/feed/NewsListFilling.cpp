// The rows of the news list for a feed document.
#include "feed/NewsDate.h"
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "feed/NewsRowText.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

std::optional<std::int64_t> firstSeenOf(const clsRSSItem& it) {
  return it.firstSeen != 0 ? std::optional<std::int64_t>(it.firstSeen) : std::nullopt;
}

}  // namespace

void fillNewsRow(NewsListRow& row, const clsRSSItem& it, std::string_view untitled) {
  // Some feeds put the whole text in content and leave the description empty.
  NewsRowTexts texts = newsRowTexts(
      it.strTitle, it.strDescription.empty() ? it.strContent : it.strDescription, untitled);
  row.caption = std::move(texts.caption);
  row.text = std::move(texts.text);
  // A date that does not read says nothing in a row; the page shows its text.
  const std::optional<std::int64_t> dated = parseNewsDate(it.strPubDate);
  if (dated) row.date = it.strPubDate;
  row.instant = dated ? dated : firstSeenOf(it);  // an unread date sorts by first sight
  row.link = it.strLink;
  row.starred = it.starred;
  row.thumbnail = it.thumbnail;
}

std::vector<NewsListRow> clsRSS::listRows(
    std::string_view strKeyItem, int imgNew, int imgRead, std::string_view untitled,
    const std::function<bool(const clsRSSItem&)>& keep) const {
  std::size_t listed = 0;
  for (const clsRSSChannel& ch : objColChannels)
    for (const clsRSSItem& it : ch.objColItems)
      listed += it.intStatus != Deleted && (!keep || keep(it));
  std::vector<NewsListRow> rows;
  rows.reserve(listed);
  for (const clsRSSChannel& ch : objColChannels) {
    for (const clsRSSItem& it : ch.objColItems) {
      if (it.intStatus == Deleted || (keep && !keep(it))) continue;
      NewsListRow& row = rows.emplace_back();
      fillNewsRow(row, it, untitled);
      row.key = makeNewsKey(strKeyItem, ch.strKey, it.strKey);
      markNewsRow(row, it.intStatus == New, imgNew, imgRead);
    }
  }
  return rows;
}

void markNewsRow(NewsListRow& row, bool isNew, int imgNew, int imgRead) {
  constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
  row.picture = isNew ? imgNew : imgRead;
  if (isNew) row.captionColor = kRed;
}

namespace {

void addRows(NewsListView& view, std::vector<NewsListRow>&& rows) {
  view.beginFill(rows.size());  // rows and key index grow once, not by doubling
  for (NewsListRow& row : rows) view.addRow(std::move(row));
  view.endFill();
  rows.clear();
}

}  // namespace

bool clsRSS::loadList(std::string_view strKeyItem, NewsListView& lsmRSS, int imgNew, int imgRead,
                      std::string_view untitled) const {
  addRows(lsmRSS, listRows(strKeyItem, imgNew, imgRead, untitled));
  return true;
}

void fillNewsList(NewsListView& view, std::vector<NewsListRow>&& rows) {
  view.Clear();
  addRows(view, std::move(rows));
}

}  // namespace zp
