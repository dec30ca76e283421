#include "project/ReadState.h"

#include "base/FileHelpers.h"
#include "project/clsItem.h"

namespace zp {

ChannelsMarkedRead markChannelsRead(const std::vector<ChannelParticulars>& channels,
                                    const std::function<bool(const clsRSSItem&)>& only) {
  ChannelsMarkedRead outcome;
  for (const ChannelParticulars& particulars : channels) {
    const std::string& url = particulars.url;
    clsItem channel;
    channelItemOf(particulars, channel);
    if (!fileExists(channel.localPath())) continue;
    Status status = channel.Load(false);
    // A damaged file is gone now: no news of it is left unread.
    if (!status && status.failure() != Failure::missingFile) continue;
    if (status && channel.objRSS.markAllRead(only) == 0) continue;
    if (status) status = channel.saveReadState();
    if (status) {
      ++outcome.rewritten;
      continue;
    }
    // Kept unread, as it could not be read or not be stored.
    outcome.notStored.emplace(url, std::move(status));
  }
  return outcome;
}

}  // namespace zp
