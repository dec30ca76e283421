#pragma once
// What the search index keeps of a news, read from a channel's document.
#include <cstdint>
#include <string>
#include <vector>

#include "feed/ItemStatus.h"

namespace zp {

class clsRSS;
class clsRSSItem;

struct IndexedNews {
  // As the merge tells news apart: the link, then the guid when there is
  // one, else the title; a news repeated in the document gets "#2", "#3"...
  // after it, so that each one stays itself.
  std::string identity;
  // Changes whenever a text the index holds (or the date) changes.
  std::uint64_t print = 0;
  // Positions in the document as it is read ("RSSChannel" + n, "RSSItem" + n):
  // the news keys a program builds with a channel's item key.
  int channelNo = 0;
  int itemNo = 0;
  std::int64_t date = 0;  // its date, else when first seen; 0 unknown
  ItemStatus status = New;
  bool starred = false;
  const clsRSSItem* item = nullptr;  // while the document lives
};

// The texts a query searches, plain.
struct IndexedText {
  std::string title, author, categories, body;
};

// Every news of the document, Deleted ones too, in document order.
std::vector<IndexedNews> indexedNewsOf(const clsRSS& document);
// The texts of a news; its HTML read as text (description, and the full
// content when it says more).
IndexedText indexedTextOf(const clsRSSItem& item);

}  // namespace zp
