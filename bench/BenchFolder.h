#pragma once
// A program folder of the bench's own below the temporary folder, with its
// cache folder, made the program's folder; removed at the end. And a folder
// of 200 channels of 500 news each, their cache files, side files and row
// caches written as the program writes them into the program folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FeedGenerator.h"
#include "base/DataLocations.h"
#include "project/ChannelRefresh.h"
#include "project/clsItem.h"

namespace zpbench {

struct BenchFolder {
  std::filesystem::path dir;
  explicit BenchFolder(const std::string& name)
      : dir(std::filesystem::temp_directory_path() /
            ("zp-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "RSS");
    zp::setProgramFolder(dir.string());
  }
  ~BenchFolder() { std::filesystem::remove_all(dir); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
};

constexpr int kFolderChannels = 200;
constexpr int kNewsPerFolderChannel = 500;

// Channel c's address when the caller names none: its cache file's name
// derives from it.
inline std::string folderChannelUrl(int c) {
  return "https://news" + std::to_string(c) + ".example.org/rss";
}

// Channel c's news as a channel in use holds them: every other one unread,
// one in twenty deleted, one in twenty-five starred, one in four with a
// thumbnail, each first seen an hour after its date. Their pictures are on a
// closed port of 127.0.0.1: a page that shows them asks no other host.
inline zp::ChannelParticulars writeFolderChannel(int c, std::int64_t firstSeen,
                                                 const std::string& url) {
  zp::clsItem item;
  item.intType = zp::kChannel;
  item.strKey = "RSS" + std::to_string(c + 1);
  item.strTitle = "Channel " + std::to_string(c + 1);
  item.strURL = url;
  FeedGenerator gen;
  FeedGenerator::fill(item.objRSS, gen.items(c * kNewsPerFolderChannel, kNewsPerFolderChannel),
                      false);
  int i = 0;
  for (zp::clsRSSItem& it : item.objRSS.objColChannels.Item(1)->objColItems) {
    constexpr std::string_view kPictures = "https://img.example.org/";
    for (std::size_t at = it.strDescription.find(kPictures); at != std::string::npos;
         at = it.strDescription.find(kPictures, at))
      it.strDescription.replace(at, kPictures.size(), "http://127.0.0.1:9/");
    it.intStatus = i % 20 == 7 ? zp::Deleted : i % 2 ? zp::Read : zp::New;
    it.starred = i % 25 == 3;
    it.firstSeen = firstSeen - i * 60;
    if (i % 4 == 1) it.thumbnail = "http://127.0.0.1:9/t/" + std::to_string(i) + ".jpg";
    ++i;
  }
  if (!item.writeXML()) std::abort();
  return zp::particularsOf(item);
}

// The folder's channels, written afresh into the program folder.
inline std::vector<zp::ChannelParticulars> writeBenchFolder(
    const std::function<std::string(int)>& urlOf = folderChannelUrl) {
  const std::int64_t now = std::time(nullptr);
  std::vector<zp::ChannelParticulars> channels;
  for (int c = 0; c < kFolderChannels; ++c)
    channels.push_back(writeFolderChannel(c, now, urlOf(c)));
  return channels;
}

// The channels' cache files.
inline std::vector<std::string> cacheFilesOf(const std::vector<zp::ChannelParticulars>& channels) {
  std::vector<std::string> paths;
  for (const zp::ChannelParticulars& c : channels) {
    zp::clsItem item;
    zp::channelItemOf(c, item);
    paths.push_back(item.localPath());
  }
  return paths;
}

}  // namespace zpbench
