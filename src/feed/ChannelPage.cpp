/*
 * Builds a channel's paged news view. newsNewestFirst flattens every non-Deleted item of all
 * channels into PagedNews rows sorted by date, and putNewFirst can move the new rows forward.
 * writeChannelPageNews then writes one slice of kChannelPageNews rows under every channel's
 * banner, followed by the links from writePageLinks. Rows name their channel by its index, so the
 * document's channel order must not change between ordering and writing.
 */
#include "feed/ChannelPage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "feed/HtmlEscape.h"
#include "feed/NewsDate.h"
#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// Marks a row whose date does not read; the comparator sorts it after every dated row, and
// stable_sort keeps such rows in document order.
constexpr std::int64_t kNoDate = std::numeric_limits<std::int64_t>::min();

}  // namespace

std::vector<PagedNews> newsNewestFirst(const clsRSS& document) {
  std::vector<PagedNews> news;
  std::vector<std::int64_t> instants;
  std::size_t channel = 0;
  for (const clsRSSChannel& ch : document.objColChannels) {
    for (const clsRSSItem& it : ch.objColItems) {
      if (it.intStatus == Deleted) continue;
      news.push_back({channel, it.strKey, it.intStatus == New});
      // As the list dates a row: the feed's date, else when it was first seen.
      const std::optional<std::int64_t> seen =
          it.firstSeen != 0 ? std::optional<std::int64_t>(it.firstSeen) : std::nullopt;
      instants.push_back(newsSortInstant(it.strPubDate, seen).value_or(kNoDate));
    }
    ++channel;
  }
  // Sorting indices keeps instants[i] paired with news[i]; for instants {5, kNoDate, 9} the order
  // becomes {2, 0, 1}.
  std::vector<std::size_t> order(news.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (instants[a] == kNoDate || instants[b] == kNoDate)
      return instants[b] == kNoDate && instants[a] != kNoDate;
    return instants[a] > instants[b];
  });
  std::vector<PagedNews> sorted;
  sorted.reserve(news.size());
  for (std::size_t i : order) sorted.push_back(std::move(news[i]));
  return sorted;
}

void putNewFirst(std::vector<PagedNews>& news) {
  std::stable_partition(news.begin(), news.end(), [](const PagedNews& n) { return n.isNew; });
}

int channelPageCount(std::size_t news) {
  // Rounds up: 101 news at 50 a page gives (101 + 49) / 50 = 3, and 0 news gives 0, raised to 1.
  return std::max<int>(1, static_cast<int>((news + kChannelPageNews - 1) / kChannelPageNews));
}

void writeChannelPageNews(std::ostream& out, const clsRSS& document,
                          const std::vector<PagedNews>& order, int page,
                          const NewsPageLabels& labels) {
  // A negative page reads as 0, and a page past the end gives an empty slice but still writes the
  // banners; page 2 of 120 news spans 100 to 120, leaving 0.
  const std::size_t from =
      std::min(order.size(), static_cast<std::size_t>(std::max(page, 0)) * kChannelPageNews);
  const std::size_t to = std::min(order.size(), from + kChannelPageNews);
  std::size_t channel = 0;
  for (const clsRSSChannel& ch : document.objColChannels) {
    writeChannelBanner(out, ch, labels);
    // Each channel scans the whole slice, and a row whose key is no longer found or is now Deleted
    // is skipped.
    for (std::size_t i = from; i < to; ++i)
      if (order[i].channel == channel)
        if (const clsRSSItem* news = ch.objColItems.Item(order[i].item);
            news && news->intStatus != Deleted)
          writeNewsBlock(out, *news, labels);
    ++channel;
  }
  writePageLinks(out, page, order.size() - to, labels.counted(labels.moreNews, order.size() - to),
                 labels);
}

void writePageLinks(std::ostream& out, int page, std::size_t left, std::string_view leftText,
                    const NewsPageLabels& labels) {
  // "?page=N" counts pages from 1: page p's previous is N = p, its next p + 2.
  const bool previous = page > 0, next = left > 0;
  // A lone page writes no link bar at all.
  if (!previous && !next) return;
  out << "<DIV class='moreNews'>";
  if (previous)
    out << "<A href='?page=" << page << "'>" << escapeHtml(labels.previousPage) << "</A>"
        << (next ? " &middot; " : "");
  if (next)
    out << escapeHtml(leftText) << " <A href='?page=" << page + 2 << "'>"
        << escapeHtml(labels.nextPage) << "</A>";
  out << "</DIV>\r\n";
}

}  // namespace zp
