// The rows of the news list for a feed document.
#include "feed/NewsKey.h"
#include "feed/NewsListView.h"
#include "feed/clsRSS.h"

namespace zp {

bool clsRSS::loadList(std::string_view strKeyItem, NewsListView& lsmRSS, int imgNew,
                      int imgRead) const {
  constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
  std::size_t listed = 0;
  for (const clsRSSChannel& ch : objColChannels)
    for (const clsRSSItem& it : ch.objColItems) listed += it.intStatus != Deleted;
  lsmRSS.reserveRows(listed);  // rows and key index grow once, not by doubling
  for (const clsRSSChannel& ch : objColChannels) {
    for (const clsRSSItem& it : ch.objColItems) {
      if (it.intStatus == Deleted) continue;
      std::string key = makeNewsKey(strKeyItem, ch.strKey, it.strKey);
      bool isNew = it.intStatus == New;
      // Some feeds put the whole text in content and leave the description empty.
      const std::string& text = it.strDescription.empty() ? it.strContent : it.strDescription;
      lsmRSS.Add(it.strTitle, it.strPubDate, text, false, it.strLink, isNew ? imgNew : imgRead,
                 key);
      lsmRSS.setCaptionFont(key, true, 9);
      if (isNew) lsmRSS.setCaptionColor(key, kRed);
    }
  }
  return true;
}

}  // namespace zp
