#pragma once
// A folder's news page, made from its channels' side files: a banner and the
// first news of each channel, so that the page stays small and is written
// without reading a cache file whose side file is current. A folder of many
// channels shows them a page at a time, as a channel's page does its news:
// the web engine's memory and time follow what one page holds. Writing it needs
// nothing of the project once the job is taken, so it can run on a worker.
#include <string>
#include <vector>

#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "project/ChannelRefresh.h"

namespace zp {

class clsItem;

// At most kFolderPageNews news each: a page of at most a channel page's news.
inline constexpr int kFolderPageChannels = 10;

struct FolderPageJob {
  std::string title;
  std::vector<ChannelParticulars> channels;  // the folder's own channels, in order
  NewsPageLabels labels;
  std::string moreText;          // catalogue text, %1 the number of news left out
  std::string moreChannelsText;  // catalogue text, %1 the number of channels on later pages
  int page = 0;                  // from 0
};

// What writing the folder's page needs, copied; on the window's thread (it
// asks the catalogue).
FolderPageJob folderPageJob(const clsItem& folder);

// The whole of page job.page; on any thread. Channels never fetched show
// nothing but still count for the pages.
std::string writeFolderPage(const FolderPageJob& job);

// What the folder's page shows of one channel: the side file's page while it
// describes the cache file, else read from the cache file and kept in the side
// file for the next time; nothing when there is no cache file or it cannot be
// read (it is then deleted, as every failed load does).
std::vector<ChannelExcerpt> channelExcerpt(const ChannelParticulars& channel);

}  // namespace zp
