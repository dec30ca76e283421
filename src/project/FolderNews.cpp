#include "project/FolderNews.h"

#include <algorithm>
#include <set>

#include "base/FileHelpers.h"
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
  std::erase_if(channels,
                [&](const ChannelParticulars& c) { return !addresses.insert(c.url).second; });
  return channels;
}

std::vector<NewsListRow> readFolderNews(const FolderNewsJob& job) {
  std::vector<NewsListRow> rows;
  for (const ChannelParticulars& channel : job.channels) {
    clsItem item;
    channelItemOf(channel, item);
    if (!fileExists(item.localPath()) || !item.Load(false)) continue;
    std::function<bool(const clsRSSItem&)> keep;
    if (job.only)
      keep = [&job](const clsRSSItem& news) {
        return smartFolderHolds(*job.only, news, job.todayStart);
      };
    std::vector<NewsListRow> more =
        item.objRSS.listRows(channel.key, job.newPicture, job.readPicture, job.untitled, keep);
    const std::string& name = channel.title.empty() ? channel.url : channel.title;
    for (NewsListRow& row : more) {
      row.source = name;
      rows.push_back(std::move(row));
    }
  }
  std::stable_sort(rows.begin(), rows.end(), [](const NewsListRow& a, const NewsListRow& b) {
    if (!a.instant || !b.instant) return a.instant && !b.instant;
    return *a.instant > *b.instant;
  });
  return rows;
}

}  // namespace zp
