#pragma once
// The reader of Atom 1.0 and 0.3 feeds into the same model as RSS, so that
// the cache file (RSS 2.0), the merge, the page and the list work unchanged.
//
//   feed  title -> strTitle, alternate link -> strURL, subtitle/tagline ->
//         strDescription, rights/copyright -> strCopyright, generator,
//         updated/modified -> strLastBuildDate, xml:lang -> strLanguage,
//         logo (else icon) -> the image
//   entry title, alternate link -> strLink, id -> strGuid, author names
//         (the feed's when the entry has none) -> strAuthor, published/issued
//         (else updated/modified) -> strPubDate, category terms ->
//         strCategory, summary -> strDescription, content -> strContent,
//         enclosure links and Media RSS (as YouTube's feeds carry it) ->
//         enclosures and thumbnail
//
// Text constructs come out as the rest of the program expects them: titles
// and other plain fields as the text a reader sees (html and xhtml turned
// into text), summaries and contents as HTML for the page (text escaped,
// xhtml as the markup inside its div). Atom 0.3's escaped and base64 modes
// are decoded, and so is the base64 of a construct whose type is a media type
// neither text nor XML: bytes that read as text are its text, any others an
// enclosure of the entry (a data: address of at most 1 MiB), never text.
// xml:lang is taken as a language tag ("en_US" as "en-US"). Addresses are resolved against xml:base
// and the document's own address. The alternate link is the first link whose rel is absent or
// "alternate", else the first link.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feed/FormatReader.h"

namespace zp {

class clsRSS;
class clsRSSChannel;
class clsRSSItem;

class AtomReader : public FormatReader {
 public:
  // root is the feed element, read with reader; documentUrl the address the
  // document came from, against which relative addresses resolve.
  AtomReader(clsRSS& rss, const XmlStartTag& root, XmlEventReader& reader, std::string documentUrl);
  ~AtomReader() override;

  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override;
  void endElement(XmlEventReader& reader) override;
  void characters(std::string_view text) override;
  void finish() override;

 private:
  struct Links;
  struct Entry;
  // base64Media: the bytes of another media type, in base64.
  enum class Kind : char { text, html, markup, base64Text, base64Html, base64Media, skipped };
  enum class Level : char { feed, entry, author, authorName, value, construct, media, ignored };
  // What a text construct's value becomes in its field.
  enum class As : char { text, html };

  struct Frame {
    Level level = Level::ignored;
    Kind kind = Kind::text;
    As as = As::text;
    std::string* target = nullptr;
    bool append = false;   // add to the field, ", " between values
    bool address = false;  // a URL, resolved against xml:base
  };

  void feedChild(const XmlStartTag& tag, XmlEventReader& reader, Frame& f);
  void entryChild(const XmlStartTag& tag, XmlEventReader& reader, Frame& f);
  void startConstruct(const XmlStartTag& tag, XmlEventReader& reader, Frame& f, std::string& target,
                      As as);
  void startValue(Frame& f, std::string& target, bool append = false);
  void addLink(const XmlStartTag& tag, XmlEventReader& reader, Links& links);
  std::string resolve(std::string_view href, XmlEventReader& reader);
  // The text of a base64Media construct, or nullopt when its bytes are none:
  // in an entry they are then an enclosure (a data: address).
  std::optional<std::string> mediaText(std::string_view base64);
  void finishEntry();

  clsRSS& rss_;
  clsRSSChannel* channel_;
  std::string documentUrl_;
  bool atom03_;
  std::vector<Frame> frames_;
  std::string buffer_;  // the text of the value or construct being read
  std::unique_ptr<Links> feedLinks_;
  std::unique_ptr<Entry> entry_;
  std::string feedAuthor_;
  std::string logo_, icon_;
  std::string mediaType_;  // of the base64Media construct being read
  std::vector<clsRSSItem*> withoutAuthor_;
  // The base of the last xml:base chain resolved.
  std::vector<std::string> baseChain_;
  std::string base_;
  bool baseKnown_ = false;
};

}  // namespace zp
