#pragma once
#include <string>
#include <vector>

#include "feed/RememberedNews.h"
#include "feed/clsRSSImage.h"
#include "feed/colRSSItems.h"

namespace zp {

// One channel of a feed document, with its image record and its news items.
class clsRSSChannel {
 public:
  std::string strKey;  // "RSSChannel" + n, set by the collection
  std::string strTitle;
  std::string strURL;  // the channel's web address (link)
  std::string strDescription;
  std::string strLanguage;
  std::string strCopyright;
  std::string strLastBuildDate;
  std::string strPubDate;
  std::string strGenerator;
  std::string strTtl;
  // sy:updatePeriod and sy:updateFrequency as the feed gave them; read for
  // the refresh schedule only, not kept in the cache file.
  std::string strUpdatePeriod;
  std::string strUpdateFrequency;
  clsRSSImage objImage;  // never absent
  colRSSItems objColItems;
  // News that retention removed and the feed still carried when last merged.
  std::vector<RememberedNews> removedNews;

  clsRSSImage& RSSImage() { return objImage; }
  // The number of items whose status is New.
  int countNewItems() const;
  // Copies the channel fields and the image fields (not key, not items) from other.
  void copyFieldsFrom(const clsRSSChannel& other);
};

}  // namespace zp
