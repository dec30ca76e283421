#pragma once
// A channel's news page, a bounded number of news at a time: the web
// engine's cost to lay out a page grows far faster than its news, so a
// channel of any size shows its banner and one page of news, with a link to
// the next page. The list beside it holds them all.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class clsRSS;
struct NewsPageLabels;

inline constexpr int kChannelPageNews = 50;

// One news of a channel's pages: its channel's position in the document
// (from 0), its key there, and whether it was new when the pages were ordered.
struct PagedNews {
  std::size_t channel = 0;
  std::string item;
  bool isNew = false;
};

// Every listed news (not Deleted) of the document as the list orders them
// unless told otherwise: newest first, those whose date does not read last,
// in document order.
std::vector<PagedNews> newsNewestFirst(const clsRSS& document);

// The new news first, then the others, each keeping its order: the order of
// a channel's pages, kept while the user pages through them.
void putNewFirst(std::vector<PagedNews>& news);

// The number of pages of that many news (at least 1: the banner shows).
int channelPageCount(std::size_t news);

// Page `page` (from 0) of the channel's page, between the frame's start and
// end: every channel's banner, each followed by its news of that page in
// order; then, after the first page, labels.previousPage as the link to the
// page before, and while news are left, labels.moreNews with their number and
// labels.nextPage as the link to the next page ("?page=N", N from 1, on the
// page's own address). A news deleted or gone since is left out.
void writeChannelPageNews(std::ostream& out, const clsRSS& document,
                          const std::vector<PagedNews>& order, int page,
                          const NewsPageLabels& labels);

// The links at the foot of page `page` (from 0) of a paged page: after the
// first, labels.previousPage to the page before; while left > 0, leftText
// (escaped here) and labels.nextPage to the next. Nothing on a lone page.
void writePageLinks(std::ostream& out, int page, std::size_t left, std::string_view leftText,
                    const NewsPageLabels& labels);

}  // namespace zp
