/*
 * Gathers the channels of a folder or smart folder and reads their news into one list.
 * channelsOfList runs first, against the project, and yields copies of each channel's particulars;
 * readFolderNews then works from those copies alone. For each channel it prefers the row cache,
 * else loads the cache file and stores a fresh row cache, and finally sorts every row by date.
 */
#include "project/FolderNews.h"

#include <algorithm>
#include <set>

#include "base/FileHelpers.h"
#include "feed/NewsKey.h"
#include "project/RowCache.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {

std::vector<ChannelParticulars> channelsOfList(const clsProject& project, std::string_view key) {
  std::vector<ChannelParticulars> channels;
  if (smartFolderOf(key)) {
    channels = channelsBelow(project.objColItems);
  } else {
    for (const clsItem* channel : project.channelsAt(key))
      channels.push_back(particularsOf(*channel));
  }
  std::set<std::string> addresses;
  // insert fails for an address already seen, so only the first channel in tree order is kept.
  std::erase_if(channels,
                [&](const ChannelParticulars& c) { return !addresses.insert(c.url).second; });
  return channels;
}

std::vector<NewsListRow> readFolderNews(const FolderNewsJob& job) {
  std::vector<NewsListRow> rows;
  auto keep = [&job](const CachedNews& news) {
    // Deleted news are always dropped; the smart folder's test applies only when one is set.
    return news.status != Deleted &&
           (!job.only || smartFolderHolds(*job.only, news.status, news.row.starred, news.latest(),
                                          job.todayStart));
  };
  for (const ChannelParticulars& channel : job.channels) {
    clsItem item;
    channelItemOf(channel, item);
    std::optional<std::vector<CachedNews>> news =
        readRowCache(item.rowsPath(), item.localPath(), keep);
    if (!news) {
      // A channel without a cache file, or whose file fails to load, adds no rows.
      if (!fileExists(item.localPath()) || !item.Load(false)) continue;
      news = item.storeRowCache();  // the next list reads that instead
      // storeRowCache returns every news, so the filter is applied afterwards.
      std::erase_if(*news, [&](const CachedNews& n) { return !keep(n); });
    }
    const std::string& name = channel.title.empty() ? channel.url : channel.title;
    for (CachedNews& n : *news)
      rows.emplace_back(
              listedRowOf(std::move(n), channel.key, job.untitled, job.newPicture, job.readPicture))
          .source = name;
  }
  // Dated rows come first, the later ahead; instants 5, none and 9 sort as 9, 5, none. stable_sort
  // keeps channel order among equals and among undated rows.
  std::stable_sort(rows.begin(), rows.end(), [](const NewsListRow& a, const NewsListRow& b) {
    if (!a.instant || !b.instant) return a.instant && !b.instant;
    return *a.instant > *b.instant;
  });
  return rows;
}

}  // namespace zp
