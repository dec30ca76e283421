/*
 * Walks a clsRSS model channel by channel and item by item, applying the per-type field tables
 * (kChannel, kImage, kItem) through pointers to string members. Every failure goes to fail(),
 * which aborts. The clsRSS overloads drive the template overloads, and they also check by hand the
 * fields that the tables leave out.
 */
#pragma once
// What the feed harnesses check of a feed model: every text valid UTF-8, and
// two models equal field by field (the one table of fields, the read state,
// the media, the star and the first-seen time).
#include <string>

#include "FuzzSupport.h"
#include "feed/FeedFields.h"
#include "feed/clsRSS.h"
#include "support/Utf8Check.h"

namespace zp::fuzz {

// Each table entry names a string member by pointer-to-member along with its JSON name, and N
// comes from the array itself, so a field added to a table is checked here with no other change.
template <class Model, std::size_t N>
void requireUtf8(const Model& model, const fields::Field<Model> (&table)[N]) {
  for (const fields::Field<Model>& f : table) {
    const std::string& value = model.*(f.member);
    if (!test::isValidUtf8(value)) fail("a field of the model is not UTF-8", f.json, value);
  }
}

inline void requireUtf8(const clsRSS& rss) {
  for (const clsRSSChannel& ch : rss.objColChannels) {
    requireUtf8(ch, fields::kChannel);
    requireUtf8(ch.objImage, fields::kImage);
    for (const clsRSSItem& item : ch.objColItems) {
      requireUtf8(item, fields::kItem);
      // Thumbnails and enclosure texts are not in the field tables, so they are checked one by
      // one.
      if (!test::isValidUtf8(item.thumbnail)) fail("a thumbnail is not UTF-8", item.thumbnail);
      for (const Enclosure& e : item.enclosures)
        for (const std::string* s : {&e.url, &e.type, &e.length, &e.medium, &e.width, &e.height})
          if (!test::isValidUtf8(*s)) fail("an enclosure is not UTF-8", *s);
    }
  }
}

template <class Model, std::size_t N>
void requireEqual(const Model& a, const Model& b, const fields::Field<Model> (&table)[N]) {
  for (const fields::Field<Model>& f : table) {
    if (a.*(f.member) != b.*(f.member)) {
      // The field's JSON name is printed first, because fail() shows only the two differing
      // values.
      std::fprintf(stderr, "\n*** field %.*s differs\n", static_cast<int>(f.json.size()),
                   f.json.data());
      fail("the field read back differs", a.*(f.member), b.*(f.member));
    }
  }
}

inline void requireSameCount(const char* what, int a, int b) {
  if (a != b) fail(what, std::to_string(a), std::to_string(b));
}

inline void requireEqual(const clsRSS& a, const clsRSS& b) {
  requireSameCount("the number of channels read back differs", a.objColChannels.Count(),
                   b.objColChannels.Count());
  // The channel counts were required equal just above, so taking b's Item(c) over a's range from 1
  // to Count() stays within b.
  for (int c = 1; c <= a.objColChannels.Count(); ++c) {
    const clsRSSChannel& x = *a.objColChannels.Item(c);
    const clsRSSChannel& y = *b.objColChannels.Item(c);
    requireEqual(x, y, fields::kChannel);
    requireEqual(x.objImage, y.objImage, fields::kImage);
    requireSameCount("the number of items read back differs", x.objColItems.Count(),
                     y.objColItems.Count());
    for (int i = 1; i <= x.objColItems.Count(); ++i) {
      const clsRSSItem& p = *x.objColItems.Item(i);
      const clsRSSItem& q = *y.objColItems.Item(i);
      requireEqual(p, q, fields::kItem);
      requireSameCount("the read state read back differs", p.intStatus, q.intStatus);
      // Enclosures are compared whole, but only the thumbnails are printed. The star and
      // first-seen check prints the times turned into text.
      if (p.enclosures != q.enclosures || p.thumbnail != q.thumbnail)
        fail("the media read back differ", p.thumbnail, q.thumbnail);
      if (p.starred != q.starred || p.firstSeen != q.firstSeen)
        fail("the star or first-seen time read back differs", std::to_string(p.firstSeen),
             std::to_string(q.firstSeen));
    }
  }
}

}  // namespace zp::fuzz
