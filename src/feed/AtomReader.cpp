#include "feed/AtomReader.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "base/Base64.h"
#include "base/TextEncoding.h"
#include "base/UrlResolve.h"
#include "base/XmlSax.h"
#include "feed/FeedFields.h"
#include "feed/HtmlEscape.h"
#include "feed/HtmlText.h"
#include "feed/ItemMedia.h"
#include "feed/clsRSS.h"

namespace zp {

struct AtomReader::Links {
  std::string alternate, first;
  bool hasAlternate = false, hasFirst = false;

  const std::string& best() const { return hasAlternate ? alternate : first; }
};

struct AtomReader::Entry {
  clsRSSItem* item = nullptr;
  Links links;
  std::string published, updated, contentSource;
};

namespace {

// Inline media bytes kept as an enclosure at most: its data: address of 1 MiB
// stays far below what libxml2 reads of an attribute in the cache file.
constexpr std::size_t kMostInlineMediaBytes = 768 * 1024;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && upperCase(s.substr(0, prefix.size())) == upperCase(prefix);
}

// The type and subtype of a MIME type, without parameters.
std::string_view essence(std::string_view type) {
  return trimBlanks(type.substr(0, type.find(';')));
}

// A MIME type (not one of Atom's words) that is neither text nor XML: the
// construct holds its bytes in base64.
bool isOtherMediaType(std::string_view type) {
  std::string upper = upperCase(essence(type));
  return upper.find('/') != std::string::npos && !upper.starts_with("TEXT/") &&
         !upper.ends_with("/XML") && !upper.ends_with("+XML");
}

// Decoded bytes that read as text: UTF-8 without controls but blanks and form feed.
bool isText(std::string_view bytes) {
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || u == 0x7F) return false;
  }
  return isValidUtf8(bytes);
}

// The data: address of bytes of a MIME type; a type with characters that an
// address would have to escape is written as bytes of no known type, so the
// address reads back as it is.
std::string dataAddress(std::string_view type, std::string_view bytes) {
  std::string_view mime = essence(type);
  const bool plain = !mime.empty() && std::all_of(mime.begin(), mime.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("_.+-/").find(c) != std::string_view::npos;
  });
  return "data:" + std::string(plain ? mime : "application/octet-stream") + ";base64," +
         encodeBase64(bytes);
}

// xml:lang as a language tag: "en_US" as "en-US".
std::string languageTag(std::string_view lang) {
  std::string tag(trimBlanks(lang));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

// The markup of an xhtml construct is the content of its one div.
std::string withoutWrappingDiv(std::string markup) {
  std::string_view m = trimBlanks(markup);
  if (!m.starts_with("<div") || !m.ends_with("</div>")) return markup;
  std::size_t open = m.find('>');
  if (open == std::string_view::npos || m[open - 1] == '/') return markup;
  return std::string(m.substr(open + 1, m.size() - open - 1 - 6));
}

}  // namespace

AtomReader::AtomReader(clsRSS& rss, const XmlStartTag& root, XmlEventReader& reader,
                       std::string documentUrl)
    : rss_(rss),
      channel_(&rss.objColChannels.Add()),
      documentUrl_(std::move(documentUrl)),
      atom03_(root.uri == ns::kAtom03),
      feedLinks_(std::make_unique<Links>()) {
  channel_->strLanguage = languageTag(reader.language());
  frames_.reserve(16);
}

AtomReader::~AtomReader() = default;

std::string AtomReader::resolve(std::string_view href, XmlEventReader& reader) {
  // Entries mostly share their xml:base: it is resolved once for them all.
  std::vector<std::string_view> chain = reader.baseChain();
  if (!baseKnown_ || chain.size() != baseChain_.size() ||
      !std::equal(chain.begin(), chain.end(), baseChain_.begin())) {
    base_ = documentUrl_;
    for (std::string_view b : chain) {
      std::string resolved = resolveUrl(b, base_);
      base_ = resolved.empty() ? std::string(b) : resolved;
    }
    baseChain_.assign(chain.begin(), chain.end());
    baseKnown_ = true;
  }
  std::string resolved = resolveUrl(href, base_);
  return resolved.empty() ? std::string(trimBlanks(href)) : resolved;
}

void AtomReader::addLink(const XmlStartTag& tag, XmlEventReader& reader, Links& links) {
  const XmlAttribute* href = tag.attribute("href");
  if (!href) return;
  std::string_view rel = trimBlanks(tag.attributeValue("rel"));
  if (!links.hasFirst) {
    links.first = resolve(href->value, reader);
    links.hasFirst = true;
  }
  if (!links.hasAlternate && (rel.empty() || rel == "alternate")) {
    links.alternate = resolve(href->value, reader);
    links.hasAlternate = true;
  }
}

void AtomReader::startValue(Frame& f, std::string& target, bool append) {
  buffer_.clear();
  f.level = Level::value;
  f.target = &target;
  f.append = append;
}

void AtomReader::startConstruct(const XmlStartTag& tag, XmlEventReader& reader, Frame& f,
                                std::string& target, As as) {
  std::string_view type = trimBlanks(tag.attributeValue("type"));
  std::string_view mode = trimBlanks(tag.attributeValue("mode"));
  bool htmlType = type == "html" || startsWithNoCase(type, "text/html");
  bool xhtmlType = type == "xhtml" || startsWithNoCase(type, "application/xhtml+xml");
  bool otherMedia = !htmlType && !xhtmlType && isOtherMediaType(type);
  Kind kind = Kind::text;
  if (mode == "base64") {
    kind = htmlType ? Kind::base64Html : otherMedia ? Kind::base64Media : Kind::base64Text;
  } else if (mode == "escaped") {
    kind = htmlType || xhtmlType || !atom03_ ? Kind::html : Kind::text;
  } else if (xhtmlType || (atom03_ && htmlType)) {
    kind = Kind::markup;  // inline markup, as Atom 0.3's "xml" mode carries it
  } else if (htmlType) {
    kind = Kind::html;
  } else if (otherMedia && !atom03_) {
    kind = Kind::base64Media;  // a picture or other media, in base64
  } else if (!type.empty() && type != "text" && !startsWithNoCase(type, "text/")) {
    kind = Kind::skipped;  // XML of another kind, or no type at all
  }
  if (kind == Kind::base64Media) mediaType_ = type;
  buffer_.clear();
  f.level = Level::construct;
  f.kind = kind;
  f.as = as;
  f.target = &target;
  if (kind == Kind::markup) reader.captureInnerMarkup();
}

void AtomReader::feedChild(const XmlStartTag& tag, XmlEventReader& reader, Frame& f) {
  if (!ns::isAtom(tag.uri)) return;
  std::string_view name = tag.localName;
  clsRSSChannel& ch = *channel_;
  if (name == "entry") {
    entry_ = std::make_unique<Entry>();
    entry_->item = &ch.objColItems.Add();
    f.level = Level::entry;
  } else if (name == "title") {
    startConstruct(tag, reader, f, ch.strTitle, As::text);
  } else if (name == "subtitle" || name == "tagline") {
    startConstruct(tag, reader, f, ch.strDescription, As::html);
  } else if (name == "rights" || name == "copyright") {
    startConstruct(tag, reader, f, ch.strCopyright, As::text);
  } else if (name == "generator") {
    startValue(f, ch.strGenerator);
  } else if (name == "updated" || name == "modified") {
    startValue(f, ch.strLastBuildDate);
  } else if (name == "link") {
    addLink(tag, reader, *feedLinks_);
  } else if (name == "logo" || name == "icon") {
    startValue(f, name == "logo" ? logo_ : icon_);
    f.address = true;
  } else if (name == "author") {
    f.level = Level::author;
    f.target = &feedAuthor_;
  }
}

void AtomReader::entryChild(const XmlStartTag& tag, XmlEventReader& reader, Frame& f) {
  clsRSSItem& item = *entry_->item;
  if (readMediaElement(tag, item, [&](auto a) { return resolve(a, reader); })) {
    f.level = Level::media;
    return;
  }
  if (!ns::isAtom(tag.uri)) return;
  std::string_view name = tag.localName;
  if (name == "title") {
    startConstruct(tag, reader, f, item.strTitle, As::text);
  } else if (name == "link") {
    addLink(tag, reader, entry_->links);
    if (trimBlanks(tag.attributeValue("rel")) == fields::kEnclosure)
      item.addEnclosure(
          enclosureOf(tag, "href", "length", [&](auto a) { return resolve(a, reader); }));
  } else if (name == "id") {
    startValue(f, item.strGuid);
  } else if (name == "author") {
    f.level = Level::author;
    f.target = &item.strAuthor;
  } else if (name == "published" || name == "issued") {
    startValue(f, entry_->published);
  } else if (name == "updated" || name == "modified") {
    startValue(f, entry_->updated);
  } else if (name == "category") {
    std::string_view term = trimBlanks(tag.attributeValue("term"));
    if (!term.empty()) {
      if (!item.strCategory.empty()) item.strCategory += ", ";
      item.strCategory += term;
    }
  } else if (name == "summary") {
    startConstruct(tag, reader, f, item.strDescription, As::html);
  } else if (name == "content") {
    if (const XmlAttribute* src = tag.attribute("src")) {
      entry_->contentSource = resolve(src->value, reader);
      return;
    }
    startConstruct(tag, reader, f, item.strContent, As::html);
  }
}

void AtomReader::startElement(const XmlStartTag& tag, XmlEventReader& reader) {
  Level parent = frames_.empty() ? Level::feed : frames_.back().level;
  Frame f;
  switch (parent) {
    case Level::feed:
      feedChild(tag, reader, f);
      break;
    case Level::entry:
      entryChild(tag, reader, f);
      break;
    case Level::author:
      if (ns::isAtom(tag.uri) && tag.localName == "name")
        startValue(f, *frames_.back().target, true);
      break;
    case Level::media:
      if (readMediaElement(tag, *entry_->item, [&](auto a) { return resolve(a, reader); }))
        f.level = Level::media;
      break;
    default:
      break;  // inside a value only the text counts
  }
  frames_.push_back(f);
}

void AtomReader::characters(std::string_view text) {
  // Text below a value's own children belongs to it as well.
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
    if (it->level == Level::value || it->level == Level::construct) {
      buffer_.append(text);
      return;
    }
    if (it->level != Level::ignored) return;
  }
}

void AtomReader::endElement(XmlEventReader& reader) {
  if (frames_.empty()) return;
  Frame f = frames_.back();
  frames_.pop_back();
  switch (f.level) {
    case Level::value: {
      std::string value(trimBlanks(buffer_));
      if (f.address && !value.empty()) value = resolve(value, reader);
      if (!f.append) {
        *f.target = std::move(value);
      } else if (!value.empty()) {
        if (!f.target->empty()) *f.target += ", ";
        *f.target += value;
      }
      break;
    }
    case Level::construct: {
      if (f.kind == Kind::html && f.as == As::html) {
        // Copied, not moved: the buffer keeps its room for the next one, and
        // the text takes no more memory than it needs.
        f.target->assign(buffer_);
        break;
      }
      std::string raw = f.kind == Kind::markup ? withoutWrappingDiv(reader.takeCapturedMarkup())
                                               : std::move(buffer_);
      Kind kind = f.kind;
      if (kind == Kind::base64Media) {
        std::optional<std::string> text = mediaText(raw);
        if (!text) break;
        raw = std::move(*text);
        kind = Kind::text;
      } else if (kind == Kind::base64Text || kind == Kind::base64Html) {
        // Decoded bytes never met the XML parser: the cache file must
        // still carry them.
        raw = carriableText(
            withoutControlCharacters(toUtf8Guessing(decodeBase64(raw).value_or(std::string()))));
        kind = kind == Kind::base64Html ? Kind::html : Kind::text;
      }
      if (kind == Kind::skipped) break;
      if (f.as == As::text) {
        *f.target = kind == Kind::text ? std::string(trimBlanks(raw)) : htmlToPlainText(raw);
      } else {
        *f.target = kind == Kind::text ? escapeHtml(raw) : std::move(raw);
      }
      break;
    }
    case Level::entry:
      finishEntry();
      break;
    default:
      break;
  }
}

std::optional<std::string> AtomReader::mediaText(std::string_view base64) {
  std::optional<std::string> bytes = decodeBase64(base64);
  if (!bytes) return std::nullopt;
  if (isText(*bytes)) {
    // Decoded bytes never met the XML parser: the cache file must still
    // carry them.
    std::string text = carriableText(withoutControlCharacters(*bytes));
    return hasC1Controls(text) ? c1ControlsAsWindows1252(text) : text;
  }
  // Never as text; an entry keeps the file, the feed has no place for one.
  if (entry_ && bytes->size() <= kMostInlineMediaBytes) {
    Enclosure e;
    e.url = dataAddress(mediaType_, *bytes);
    e.type = mediaType_;
    e.length = std::to_string(bytes->size());
    entry_->item->addEnclosure(std::move(e));
  }
  return std::nullopt;
}

void AtomReader::finishEntry() {
  Entry& e = *entry_;
  clsRSSItem& item = *e.item;
  item.strLink = e.links.best();
  item.strPubDate = e.published.empty() ? e.updated : e.published;
  if (!e.contentSource.empty()) {
    if (item.strLink.empty()) item.strLink = e.contentSource;
    std::string href = escapeAttribute(e.contentSource);
    item.strContent = "<p><a href=\"" + href + "\">" + escapeHtml(e.contentSource) + "</a></p>";
  }
  if (item.strAuthor.empty()) withoutAuthor_.push_back(&item);
  entry_.reset();
}

void AtomReader::finish() {
  channel_->strURL = feedLinks_->best();
  for (clsRSSItem* item : withoutAuthor_) item->strAuthor = feedAuthor_;
  const std::string& picture = logo_.empty() ? icon_ : logo_;
  if (!picture.empty()) {
    channel_->objImage.strURL = picture;
    channel_->objImage.strLink = channel_->strURL;
    channel_->objImage.strTitle = channel_->strTitle;
  }
}

}  // namespace zp
