// The collection and value operations of the feed document classes.
#include "base/TextEncoding.h"
#include "feed/FeedFields.h"
#include "feed/clsRSS.h"

namespace zp {

// Any status other than Read or Deleted writes "New".
std::string_view statusWord(int32_t status) {
  switch (status) {
    case Read:
      return "Read";
    case Deleted:
      return "Deleted";
    default:
      return "New";
  }
}

ItemStatus statusFromWord(std::string_view word) {
  // An empty or unknown word reads as New.
  std::string w = comparable(word);
  if (w == "READ") return Read;
  if (w == "DELETED") return Deleted;
  return New;
}

void clsRSSItem::copyContentFrom(const clsRSSItem& o) {
  // Equal texts are left alone: assigning would cost a copy for nothing.
  for (const fields::ItemField& f : fields::kItem) {
    if (this->*(f.member) != o.*(f.member)) this->*(f.member) = o.*(f.member);
  }
  if (enclosures != o.enclosures) enclosures = o.enclosures;
  if (thumbnail != o.thumbnail) thumbnail = o.thumbnail;
}

void clsRSSItem::addEnclosure(Enclosure e) {
  // An enclosure without a url is dropped.
  if (e.url.empty()) return;
  // The same url merges into the known enclosure, filling only its empty fields; a new url past
  // kMaxEnclosures is dropped.
  for (Enclosure& known : enclosures) {
    if (known.url != e.url) continue;
    for (std::string Enclosure::*f : {&Enclosure::type, &Enclosure::length, &Enclosure::medium,
                                      &Enclosure::width, &Enclosure::height})
      if ((known.*f).empty()) known.*f = std::move(e.*f);
    return;
  }
  if (enclosures.size() < kMaxEnclosures) enclosures.push_back(std::move(e));
}

// Copies every field even when empty, and leaves items untouched.
void clsRSSChannel::copyFieldsFrom(const clsRSSChannel& o) {
  for (const fields::ChannelField& f : fields::kChannel) this->*(f.member) = o.*(f.member);
  for (const fields::ImageField& f : fields::kImage) objImage.*(f.member) = o.objImage.*(f.member);
}

int clsRSSChannel::countNewItems() const {
  int n = 0;
  for (const clsRSSItem& item : objColItems) n += item.intStatus == New;
  return n;
}

}  // namespace zp
