#pragma once
// The channel the window shows, read again after a refresh replaced its
// cache file. Reading a large channel and making its list's rows take far
// longer than the window may stand still, so both run on a worker, on an item
// of their own; the window takes the document (clsItem::takeDocument) and the
// rows when they are done. Its page holds a bounded number of news: the
// window writes it once the list has ordered them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feed/ChannelPage.h"
#include "feed/NewsPageLabels.h"
#include "project/ChannelRefresh.h"
#include "project/clsItem.h"

namespace zp {

struct ShownChannelJob {
  ChannelParticulars channel;
  // The list's pictures of a new and of a read news.
  int newPicture = 0;
  int readPicture = 0;
  std::string untitled;  // the caption of a news without title or text
  // Rows are made from the document only when the row cache does not
  // describe the cache file (readShownRows reads them from there).
  bool rowsFromRowCache = false;
};

struct ShownChannel {
  clsItem item;                   // read from the cache file; see item.LastStatus()
  std::vector<NewsListRow> rows;  // its news list, made here where the document is
};

// The caption of a news row that has neither title nor text, in the user's
// language; on the window's thread (it asks the catalogue).
std::string untitledNewsCaption();

// The labels of the news pages in the user's language, asked once for each
// page written; on the window's thread.
NewsPageLabels newsPageLabelsFromCatalogue();

// What reading needs, copied; on the window's thread (it asks the catalogue).
ShownChannelJob shownChannelJob(const clsItem& channel);

// On any thread. shown->rows is empty when the job takes its rows from the
// row cache and that describes the cache file.
std::unique_ptr<ShownChannel> readShownChannel(const ShownChannelJob& job);
// The channel's rows from its row cache, as readShownChannel makes them from
// the document, while the row cache describes the cache file; none
// otherwise. Far quicker than reading the cache file: the list shows while
// the document is still being read. On any thread.
std::optional<std::vector<NewsListRow>> readShownRows(const ShownChannelJob& job);

// A channel's news page: the notice when there is one, then its banner and
// the news of page `page` (from 0) in order, by default new first, then
// newest first; for a news key, its banner and that news alone.
void writeChannelPage(std::ostream& out, const std::string& title, const clsRSS& document,
                      const std::string& selectionKey, const NewsPageLabels& labels,
                      const std::string& notice, const std::vector<PagedNews>* order = nullptr,
                      int page = 0);

// The failure of a channel's last refresh as its page says it, or empty; on
// the window's thread.
std::string channelPageNotice(const clsItem& channel);

// The page of a channel that has no news yet, with the notice alone (it is
// being fetched); on the window's thread.
std::string noticeOnlyChannelPage(const clsItem& channel, const std::string& notice);

}  // namespace zp
