#pragma once
// The reader of the RSS family: RSS 0.9x and 2.0 (and the cache file) below
// an "rss" root, where image and items are children of their channel; RSS
// 0.90 and 1.0 below "rdf:RDF", where they may also follow their channel as
// siblings. Fields are matched by local name; the last occurrence of a field
// wins; a field's value is all the character data inside it.
#include <string>
#include <vector>

#include "feed/FormatReader.h"

namespace zp {

class clsRSS;
class clsRSSChannel;
class clsRSSImage;
class clsRSSItem;

class RssReader : public FormatReader {
 public:
  enum class Placement { rss, rdf };
  RssReader(clsRSS& rss, Placement placement);

  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override;
  void endElement(XmlEventReader& reader) override;
  void characters(std::string_view text) override;

 private:
  enum class Level : char { root, channel, image, item, field, status, ignored };

  Level rootChild(const XmlStartTag& tag);
  Level channelChild(const XmlStartTag& tag);
  Level imageChild(const XmlStartTag& tag);
  Level itemChild(const XmlStartTag& tag);
  Level startField(std::string& target);
  clsRSSChannel* lastChannel() const;

  clsRSS& rss_;
  Placement placement_;
  std::vector<Level> levels_;
  clsRSSChannel* channel_ = nullptr;
  clsRSSImage* image_ = nullptr;
  clsRSSItem* item_ = nullptr;
  std::string* text_ = nullptr;  // the field being read
  std::string status_;
};

}  // namespace zp
