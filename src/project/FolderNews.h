#pragma once
// The news list of a folder or a smart folder: the news of many channels in
// one list, newest first, each row naming its channel. Each cache file is
// read in turn on a worker and only its rows (short excerpts) are kept, so
// that a folder of many large channels never holds their documents at once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "feed/NewsListView.h"
#include "project/ChannelRefresh.h"
#include "project/SmartFolders.h"

namespace zp {

class clsProject;

struct FolderNewsJob {
  std::vector<ChannelParticulars> channels;  // in tree order; the title names the rows
  std::optional<SmartFolder> only;           // none: every news that is not deleted
  std::int64_t todayStart = 0;               // for SmartFolder::today
  int newPicture = 0;
  int readPicture = 0;
  std::string untitled;  // the caption of a news without title or text
};

// The channels a folder's list or a smart folder's list holds: those below
// the folder, or every channel of the project; each address once, the first
// in tree order (two channels of one address share their news). On the
// window's thread.
std::vector<ChannelParticulars> channelsOfList(const clsProject& project, std::string_view key);

// The rows, newest first; a news whose date does not read sorts by its first
// sight, one with neither last. On any thread. A channel whose cache file is
// missing or does not read lists nothing.
std::vector<NewsListRow> readFolderNews(const FolderNewsJob& job);

}  // namespace zp
