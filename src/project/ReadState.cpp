#include "project/ReadState.h"

#include "base/FileHelpers.h"
#include "project/clsItem.h"

namespace zp {

int markChannelsRead(const std::vector<std::string>& channelUrls) {
  int rewritten = 0;
  for (const std::string& url : channelUrls) {
    clsItem channel;
    channel.intType = kChannel;
    channel.strURL = url;
    if (!fileExists(channel.localPath()) || !channel.Load(false)) continue;
    if (channel.objRSS.markAllRead() == 0) continue;
    channel.saveReadState();
    ++rewritten;
  }
  return rewritten;
}

}  // namespace zp
