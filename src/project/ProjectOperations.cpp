// What the window asks of the project by key: list an item, show it, follow a
// news link, remove items and news, mark news read.
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "project/Browser.h"
#include "project/CacheFileNames.h"
#include "project/IndexFollower.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {
namespace {

// The news item of a loaded channel under a news key's channel and item parts.
clsRSSItem* findNews(const clsItem& item, std::string_view channelKey, std::string_view newsKey) {
  clsRSSChannel* channel = item.objRSS.objColChannels.Item(channelKey);
  return channel ? channel->objColItems.Item(newsKey) : nullptr;
}

}  // namespace

void forEachChannel(clsItem& item, const std::function<void(clsItem&)>& visit) {
  if (item.strKey.empty()) return;
  if (item.intType == kChannel) visit(item);
  if (item.intType == kFolder)
    for (clsItem& child : item.objColItems) forEachChannel(child, visit);
}

bool clsItem::loadList(NewsListView& lsmRSS, int imgFolder, int imgRSS, int imgNew, int imgRead,
                       int imgPageWeb) {
  lsmRSS.Clear();
  switch (intType) {
    case kFolder:
      for (const clsItem& child : objColItems) {
        int picture = child.intType == kFolder    ? imgFolder
                      : child.intType == kWebPage ? imgPageWeb
                                                  : imgRSS;
        lsmRSS.Add(child.strTitle, "", child.strURL, false, "", picture, child.strKey);
      }
      break;
    case kChannel:
      if (!strKey.empty()) {
        // A document that is what the file holds is not read again; a
        // channel never fetched lists nothing: listing never downloads (the
        // window fetches it first, where it can show that it waits).
        if (!documentIsCurrent()) {
          // A load that fails lists nothing; Load keeps why in the side
          // file, whose outcome the channel's page and the tree show.
          if (fileExists(localPath()))
            static_cast<void>(Load(false));
          else
            Clear();
        }
        objRSS.loadList(strKey, lsmRSS, imgNew, imgRead, untitledNewsCaption());
      }
      break;
    case kWebPage:
      lsmRSS.Add(strTitle, "", strURL, false, "", imgPageWeb, strKey);
      break;
  }
  return true;
}

bool clsProject::loadList(std::string_view strKey, NewsListView& lsmRSS, int imgFolder, int imgRSS,
                          int imgNew, int imgRead, int imgPageWeb) {
  clsItem* item = objColItems.Search(strKey);
  return item && item->loadList(lsmRSS, imgFolder, imgRSS, imgNew, imgRead, imgPageWeb);
}

bool clsProject::loadHTML(std::string_view strKey, Browser& brwRSS) {
  clsItem* item = objColItems.Search(strKey);
  if (!item) return false;
  if (item->intType == kWebPage) {
    brwRSS.navigate(item->strURL);
    return true;
  }
  const std::string path = newsPagePath();
  deleteFile(path);
  std::ostringstream page;
  bool ok = item->writeHTML(page, std::string(strKey));
  ok = writeFileAtomically(path, page.str()) && ok;
  if (ok) brwRSS.navigate(path);
  return ok;
}

std::string clsProject::getURL(std::string_view newsKey) const {
  const clsRSSItem* news = newsByKey(newsKey);
  return news ? news->strLink : std::string();
}

clsRSSItem* clsProject::newsByKey(std::string_view newsKey, const clsRSSChannel** channel) const {
  clsItem* item = objColItems.Search(newsKey);
  if (!item || item->intType != kChannel) return nullptr;
  auto parts = splitNewsKey(newsKey);
  if (parts.size() != 3) return nullptr;
  if (channel) *channel = item->objRSS.objColChannels.Item(parts[1]);
  return findNews(*item, parts[1], parts[2]);
}

std::optional<Status> clsProject::setNewsStarred(std::string_view newsKey, bool starred) {
  clsItem* item = objColItems.Search(newsKey);
  clsRSSItem* news = newsByKey(newsKey);
  if (!item || !news) return std::nullopt;
  news->starred = starred;
  return item->saveReadState();
}

std::optional<Status> clsProject::markNewsRead(std::string_view newsKey) {
  clsItem* item = objColItems.Search(newsKey);
  clsRSSItem* news = newsByKey(newsKey);
  if (!item || !news || news->intStatus != New) return std::nullopt;
  news->intStatus = Read;
  return item->saveReadState();  // which takes the stored state back when it fails
}

void clsProject::removeItem(std::string_view strKey) {
  const std::string key(strKey);  // it may be the item's own, which goes
  colItems* list = listHolding(key);
  std::unique_ptr<clsItem> item = list ? list->Take(key) : nullptr;
  if (!item) return;
  std::vector<std::string> files;
  forEachChannel(*item, [&](clsItem& channel) {
    for (std::string& file : channel.storedFiles()) files.push_back(std::move(file));
  });
  item.reset();
  deleteUnusedFiles(files);
}

void clsProject::removeUnusedChannelFiles(std::string_view address) {
  clsItem gone;
  gone.intType = kChannel;
  gone.strURL = address;
  std::vector<std::string> files = gone.storedFiles();
  // It may have had the hashed name, when another address took its plain one.
  gone.assignLocalFile(hashedLocalFile(gone));
  for (std::string& file : gone.storedFiles()) files.push_back(std::move(file));
  deleteUnusedFiles(files);
}

void clsProject::deleteUnusedFiles(const std::vector<std::string>& files) {
  // Two channels with the same address share their files: those stay while
  // a channel that is left uses them.
  std::set<std::string> inUse;
  for (clsItem& top : objColItems)
    forEachChannel(top, [&](clsItem& channel) {
      for (std::string& file : channel.storedFiles()) inUse.insert(std::move(file));
    });
  const std::shared_ptr<IndexFollower> follower = indexFollower();
  for (const std::string& file : files) {
    if (inUse.count(file)) continue;
    deleteFile(file);
    if (follower) follower->removed(file);
  }
}

std::vector<clsItem*> clsProject::channelsAt(std::string_view strKey) const {
  std::vector<clsItem*> channels;
  if (clsItem* item = objColItems.Search(strKey))
    forEachChannel(*item, [&](clsItem& channel) { channels.push_back(&channel); });
  return channels;
}

std::optional<Status> clsProject::markNewsUnread(std::string_view strKey,
                                                 std::string_view strChannel,
                                                 std::string_view strNew) {
  clsItem* item = objColItems.Search(strKey);
  if (!item) return std::nullopt;
  clsRSSItem* news = findNews(*item, strChannel, strNew);
  if (!news || news->intStatus != Read) return std::nullopt;
  news->intStatus = New;
  return item->saveReadState();
}

Status clsProject::removeRSSItem(std::string_view strKey, std::string_view strChannel,
                                 std::string_view strNew) {
  clsItem* item = objColItems.Search(strKey);
  if (!item) return Status::ok();
  clsRSSItem* news = findNews(*item, strChannel, strNew);
  if (!news) return Status::ok();
  news->intStatus = Deleted;
  return item->saveReadState();
}

namespace {

colItems* holderOf(colItems& list, std::string_view key) {
  for (clsItem& item : list) {
    if (item.strKey == key) return &list;
    if (item.intType == kFolder)
      if (colItems* found = holderOf(item.objColItems, key)) return found;
  }
  return nullptr;
}

}  // namespace

colItems* clsProject::listHolding(std::string_view key) {
  return key.empty() ? nullptr : holderOf(objColItems, key);
}

clsProject::MoveOutcome clsProject::moveItem(std::string_view key, std::string_view folderKey,
                                             std::string_view beforeKey) {
  colItems* from = listHolding(key);
  clsItem* item = from ? from->Item(key) : nullptr;
  if (!item) return MoveOutcome::noItem;
  colItems* to = &objColItems;
  if (!folderKey.empty()) {
    clsItem* folder = objColItems.Search(folderKey);
    if (!folder || folder->intType != kFolder) return MoveOutcome::noFolder;
    if (folder == item || item->objColItems.Search(folderKey)) return MoveOutcome::intoItself;
    to = &folder->objColItems;
  }
  int before = beforeKey.empty() ? 0 : to->positionOf(beforeKey);
  if (before == 0) before = to->Count() + 1;
  if (to == from) {
    const int at = from->positionOf(key);
    if (before == at || before == at + 1) return MoveOutcome::unchanged;
    if (before > at) --before;  // the list closes up behind the item taken out
  }
  to->Insert(from->Take(key), before);
  return MoveOutcome::moved;
}

Status clsProject::markReadRSS(std::string_view link) {
  return objColItems.markReadRSS(comparable(link));
}

}  // namespace zp
