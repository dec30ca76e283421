#pragma once
// The channel the window shows, read again after a refresh replaced its
// cache file. Reading a large channel and writing its page take far longer
// than the window may stand still, so both run on a worker, on an item of
// their own; the window takes the document (clsItem::takeDocument) and the
// page when they are done.
#include <memory>
#include <string>
#include <vector>

#include "feed/NewsPageLabels.h"
#include "project/ChannelRefresh.h"
#include "project/clsItem.h"

namespace zp {

struct ShownChannelJob {
  ChannelParticulars channel;
  std::string selectionKey;  // the key the page is written for
  bool withPage = false;     // the pane shows the channel's page, not a news item
  NewsPageLabels labels;
  std::string notice;  // the last refresh's failure, said at the top of the page
  // The list's pictures of a new and of a read news.
  int newPicture = 0;
  int readPicture = 0;
  std::string untitled;  // the caption of a news without title or text
};

struct ShownChannel {
  clsItem item;                   // read from the cache file; see item.LastStatus()
  std::vector<NewsListRow> rows;  // its news list, made here where the document is
  // When asked for and the file was read: the page, staged beside the news
  // page's file (base/FileHelpers.h stageFile), for the window to put in
  // place or delete.
  std::string stagedPage;
};

// The caption of a news row that has neither title nor text, in the user's
// language; on the window's thread (it asks the catalogue).
std::string untitledNewsCaption();

// The labels of the news pages in the user's language, asked once for each
// page written; on the window's thread.
NewsPageLabels newsPageLabelsFromCatalogue();

// What reading needs, copied; on the window's thread (it asks the catalogue).
ShownChannelJob shownChannelJob(const clsItem& channel, bool withPage);

// On any thread.
std::unique_ptr<ShownChannel> readShownChannel(const ShownChannelJob& job);

// A channel's news page: the notice when there is one, then its news.
void writeChannelPage(std::ostream& out, const std::string& title, const clsRSS& document,
                      const std::string& selectionKey, const NewsPageLabels& labels,
                      const std::string& notice);

// The failure of a channel's last refresh as its page says it, or empty; on
// the window's thread.
std::string channelPageNotice(const clsItem& channel);

// The page of a channel that has no news yet, with the notice alone (it is
// being fetched); on the window's thread.
std::string noticeOnlyChannelPage(const clsItem& channel, const std::string& notice);

}  // namespace zp
