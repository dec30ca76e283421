#pragma once
// The reader of the RSS family: RSS 0.9x and 2.0 (and the cache file) below
// an "rss" root, where image and items are children of their channel; RSS
// 0.90 and 1.0 below "rdf:RDF", where they may also follow their channel as
// siblings.
//
// Only RSS's own elements fill RSS fields (no namespace, or RSS 1.0's and
// 0.90's): atom:link, media:title, itunes:* and the like never overwrite
// them. On purpose, Dublin Core fills what RSS leaves open: dc:subject and
// dc:language always, dc:title, dc:description, dc:creator, dc:date and
// dc:rights where title, description, author, pubDate and copyright are
// missing. sy:updatePeriod and sy:updateFrequency of a channel say how often
// the feed changes. content:encoded (by namespace, any prefix) and xhtml:body
// give the content. An item without link takes a permalink guid, or in RSS 1.0
// its rdf:about when that is a web address. The last occurrence of a field
// wins; a field's value is all the character data inside it, except in the
// fields that hold HTML (descriptions, dc:description and content:encoded):
// one with elements in it rather than escaped markup keeps them, written back
// as markup (XmlMarkupWriter.h) after its text before them, escaped.
//
// Media: enclosure elements, and Media RSS's media:content and media:thumbnail
// of an item (also inside media:group or media:content), their addresses
// resolved against the document's own address. Our own elements (the star and
// the first-seen time, in the cache file's namespace) count only in the cache
// file: a feed does not star its news.
//
// Lenient reading (fetched feeds) also takes items nested at any depth below
// their channel: libxml2's recovery puts what follows an unclosed tag inside it.
#include <deque>
#include <string>
#include <vector>

#include "base/XmlMarkupWriter.h"
#include "feed/FormatReader.h"

namespace zp {

class clsRSS;
class clsRSSChannel;
class clsRSSImage;
class clsRSSItem;

class RssReader : public FormatReader {
 public:
  enum class Placement { rss, rdf };
  // documentUrl: where the document came from, against which relative
  // addresses of media resolve ("" for the cache file).
  RssReader(clsRSS& rss, Placement placement, bool lenient, std::string documentUrl = {});

  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override;
  void endElement(XmlEventReader& reader) override;
  void characters(std::string_view text) override;
  void endOfDocument() override { flushText(); }

 private:
  // markup: xhtml:body, captured whole; fieldMarkup: an element in a field
  // that holds HTML.
  enum class Level : char {
    root,
    channel,
    image,
    item,
    media,
    field,
    markup,
    fieldMarkup,
    ignored
  };

  // What Dublin Core and the like offer, applied once the element has ended
  // and it is known what RSS itself gave.
  struct Deferred {
    std::string title, description, creator, date, rights, about, body, status, starred, firstSeen;
    XmlMarkupWriter markup;  // of the HTML field being read, once it has elements
    bool guidIsPermaLink = true;
    bool hasStatus = false;
  };

  // The state of one open element.
  struct Frame {
    Level level = Level::root;
    clsRSSChannel* channel = nullptr;
    clsRSSItem* item = nullptr;
    clsRSSImage* image = nullptr;
    std::string* text = nullptr;  // the field whose text is being read
    Deferred* deferred = nullptr;
    bool html = false;                  // the field holds HTML
    XmlMarkupWriter* markup = nullptr;  // where that field's elements and text go
  };

  void rootChild(const XmlStartTag& tag, Frame& f);
  void channelChild(const XmlStartTag& tag, Frame& f);
  void imageChild(const XmlStartTag& tag, Frame& f);
  void itemChild(const XmlStartTag& tag, Frame& f, XmlEventReader& reader);
  void ownItemChild(const XmlStartTag& tag, Frame& f);
  void fieldChild(const XmlStartTag& tag, Frame& f);
  std::string resolve(std::string_view address) const;
  void startChannel(Frame& f);
  void startItem(const XmlStartTag& tag, Frame& f, clsRSSChannel& channel);
  static void startField(Frame& f, std::string& target, bool html = false);
  void finishItem(const Frame& f);
  void finishChannel(const Frame& f);
  clsRSSChannel* lastChannel() const;
  void flushText();

  clsRSS& rss_;
  Placement placement_;
  bool lenient_;
  std::string documentUrl_;
  std::vector<Frame> frames_;
  std::deque<Deferred> deferred_;
  // A field's text comes in many pieces (libxml2 reports every reference on
  // its own); they are gathered here and appended to the field in one piece
  // at the next tag, so the field is allocated once and no larger than its text.
  std::string text_;
  std::string* textField_ = nullptr;  // the field text_ belongs to
};

}  // namespace zp
