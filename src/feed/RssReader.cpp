/*
 * Builds a clsRSS document from XML events: startElement, characters and endElement keep a stack
 * of frames, one per open element, each saying what that element fills (a channel, its image, an
 * item, a text field or a field's markup). A new frame starts as a copy of its parent's, so a
 * field's text target and markup writer reach its nested elements. Values that only fill in for a
 * missing usual element (Dublin Core, the XHTML body, status, star, first-seen time) go into a
 * Deferred record per open channel or item, applied when it closes. Text is buffered and written
 * to its field when the next tag starts or ends.
 */
#include "feed/RssReader.h"

#include <charconv>

#include "base/TextEncoding.h"
#include "base/UrlResolve.h"
#include "base/XmlSax.h"
#include "feed/FeedFields.h"
#include "feed/ItemMedia.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

bool isHttpAddress(std::string_view s) {
  std::string lower = upperCase(s.substr(0, 8));
  return lower.starts_with("HTTP://") || lower.starts_with("HTTPS://");
}

bool isRssElement(const XmlStartTag& tag, std::string_view name) {
  return tag.localName == name && ns::isRss(tag.uri);
}

// A count of seconds as the cache file writes it; 0 for anything else.
std::int64_t secondsOf(std::string_view text) {
  text = trimBlanks(text);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be a positive count: " 1700000000 " gives 1700000000, while "12x",
  // "-5", "0" or a value past the int64 range give 0.
  return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

}  // namespace

RssReader::RssReader(clsRSS& rss, Placement placement, bool lenient, std::string documentUrl)
    : rss_(rss), placement_(placement), lenient_(lenient), documentUrl_(std::move(documentUrl)) {
  frames_.reserve(16);
}

std::string RssReader::resolve(std::string_view address) const {
  std::string resolved = resolveUrl(address, documentUrl_);
  // An address that does not resolve against the document's own is kept as written, only trimmed.
  return resolved.empty() ? std::string(trimBlanks(address)) : resolved;
}

clsRSSChannel* RssReader::lastChannel() const {
  // Item is indexed from 1 here, so Count() names the channel added last; rootChild treats null as
  // no channel yet.
  return rss_.objColChannels.Item(rss_.objColChannels.Count());
}

// Points the frame at target so characters land there; html marks a field whose child elements are
// kept as markup by fieldChild rather than dropped.
void RssReader::startField(Frame& f, std::string& target, bool html) {
  target.clear();  // the last occurrence wins
  f.text = &target;
  f.level = Level::field;
  f.html = html;
  f.markup = nullptr;
}

void RssReader::startChannel(Frame& f) {
  f.channel = &rss_.objColChannels.Add();
  f.item = nullptr;
  f.image = nullptr;
  f.html = false;
  f.markup = nullptr;
  // Each channel and item pushes its own Deferred record, popped in endElement when it closes, so
  // the record in use is that of the innermost open channel or item.
  f.deferred = &deferred_.emplace_back();
  f.level = Level::channel;
}

void RssReader::startItem(const XmlStartTag& tag, Frame& f, clsRSSChannel& channel) {
  f.channel = &channel;
  f.item = &channel.objColItems.Add();
  f.text = nullptr;
  f.html = false;
  f.markup = nullptr;
  f.deferred = &deferred_.emplace_back();
  // rdf:about is kept for an item without link; finishItem may take it as one.
  f.deferred->about = std::string(tag.attributeValue("about", ns::kRdf));
  f.level = Level::item;
}

void RssReader::rootChild(const XmlStartTag& tag, Frame& f) {
  // A channel element starts a channel in every placement; only Placement::rdf reads image and
  // item at the root too.
  if (isRssElement(tag, fields::kChannelElement)) return startChannel(f);
  if (placement_ != Placement::rdf) return;
  // RSS 1.0 puts image and items after their channel; before any channel
  // they belong to none.
  clsRSSChannel* last = lastChannel();
  if (!last) return;
  if (isRssElement(tag, fields::kImageElement)) {
    f.image = &last->objImage;
    f.level = Level::image;
  } else if (isRssElement(tag, fields::kItemElement)) {
    startItem(tag, f, *last);
  }
}

void RssReader::channelChild(const XmlStartTag& tag, Frame& f) {
  // Fields of the channel table go straight into the channel; description alone is read as HTML.
  if (const auto* field = fields::find(fields::kChannel, tag.localName, tag.uri))
    return startField(f, f.channel->*(field->member),
                      field->member == &clsRSSChannel::strDescription);
  if (isRssElement(tag, fields::kImageElement)) {
    f.image = &f.channel->objImage;
    f.level = Level::image;
  } else if (isRssElement(tag, fields::kItemElement)) {
    startItem(tag, f, *f.channel);
  } else if (tag.uri == ns::kOwn && tag.localName == fields::kRemoved && !lenient_) {
    // What a feed says in our namespace is not taken as ours.
    f.channel->removedNews.push_back({std::string(tag.attributeValue("link")),
                                      std::string(tag.attributeValue("guid")),
                                      std::string(tag.attributeValue("title"))});
  } else if (tag.uri == ns::kDublinCore) {
    // Dublin Core title, description, date and rights only fill the channel's own fields that stay
    // empty (finishChannel); language is written directly.
    if (tag.localName == "title") startField(f, f.deferred->title);
    if (tag.localName == "description") startField(f, f.deferred->description, true);
    if (tag.localName == "language") startField(f, f.channel->strLanguage);
    if (tag.localName == "date") startField(f, f.deferred->date);
    if (tag.localName == "rights") startField(f, f.deferred->rights);
  } else if (tag.uri == ns::kSyndication) {
    if (tag.localName == "updatePeriod") startField(f, f.channel->strUpdatePeriod);
    if (tag.localName == "updateFrequency") startField(f, f.channel->strUpdateFrequency);
  }
}

void RssReader::imageChild(const XmlStartTag& tag, Frame& f) {
  if (const auto* field = fields::find(fields::kImage, tag.localName, tag.uri))
    startField(f, f.image->*(field->member));
}

void RssReader::itemChild(const XmlStartTag& tag, Frame& f, XmlEventReader& reader) {
  if (const auto* field = fields::find(fields::kItem, tag.localName, tag.uri)) {
    // isPermaLink counts as true unless it is exactly "false", so a guid without the attribute may
    // become the link in finishItem.
    if (tag.localName == fields::kGuid) {
      f.deferred->guidIsPermaLink = tag.attributeValue("isPermaLink") != "false";
    }
    return startField(
        f, f.item->*(field->member),
        field->member == &clsRSSItem::strDescription || field->member == &clsRSSItem::strContent);
  }
  // Marked as present so that finishItem replaces the item's status only when the feed gave one.
  if (isRssElement(tag, fields::kStatus)) {
    f.deferred->hasStatus = true;
    startField(f, f.deferred->status);
  } else if (tag.uri == ns::kDublinCore) {
    if (tag.localName == "title") startField(f, f.deferred->title);
    if (tag.localName == "description") startField(f, f.deferred->description, true);
    if (tag.localName == "subject") startField(f, f.item->strSubject);
    if (tag.localName == "creator") startField(f, f.deferred->creator);
    if (tag.localName == "date") startField(f, f.deferred->date);
  } else if (tag.uri == ns::kXhtml && tag.localName == "body") {
    // The reader captures the XHTML body whole; endElement stores it in Deferred, and it becomes
    // the content only when no content element filled it.
    f.level = Level::markup;
    reader.captureInnerMarkup();
  } else if (isRssElement(tag, fields::kEnclosure)) {
    // Enclosure addresses are resolved against the document's address; medium, width and height
    // come from our own namespace.
    Enclosure e = enclosureOf(tag, "url", "length", [this](auto a) { return resolve(a); });
    e.medium = trimBlanks(tag.attributeValue("medium", ns::kOwn));
    e.width = trimBlanks(tag.attributeValue("width", ns::kOwn));
    e.height = trimBlanks(tag.attributeValue("height", ns::kOwn));
    f.item->addEnclosure(std::move(e));
  } else if (tag.uri == ns::kOwn) {
    ownItemChild(tag, f);
  } else if (readMediaElement(tag, *f.item, [this](auto a) { return resolve(a); })) {
    f.level = Level::media;
  }
}

void RssReader::ownItemChild(const XmlStartTag& tag, Frame& f) {
  // A lenient read ignores our namespace in items, so it sets no star and no first-seen time.
  if (lenient_) return;
  std::string* target = tag.localName == fields::kStarred     ? &f.deferred->starred
                        : tag.localName == fields::kFirstSeen ? &f.deferred->firstSeen
                                                              : nullptr;
  if (target) startField(f, *target);
}

void RssReader::fieldChild(const XmlStartTag& tag, Frame& f) {
  // parent is the field's own frame in the stack, not the copy f, so the markup set on it here is
  // what endElement of the field finds.
  Frame& parent = frames_.back();
  if (!parent.markup) {
    if (!parent.html) return;  // only its text counts
    // The field's first element: what it held so far is the text of its HTML.
    XmlMarkupWriter& writer = parent.deferred->markup;
    writer.clear();
    // startElement flushed the buffered text first, so *parent.text holds all the field's text so
    // far: "a <b>x</b>" puts "a " in the writer before the b tag.
    writer.text(*parent.text);
    parent.markup = &writer;
  }
  f.markup = parent.markup;
  f.markup->start(tag);
  f.level = Level::fieldMarkup;
}

// One field's text is appended to it in one go when a tag starts or ends or characters turns to
// another field.
void RssReader::flushText() {
  if (!textField_) return;
  textField_->append(text_);
  text_.clear();
  textField_ = nullptr;
}

void RssReader::startElement(const XmlStartTag& tag, XmlEventReader& reader) {
  // Flushed first so a field's text lands before any markup started below it.
  flushText();
  // The copy carries the parent's channel, item, text target and markup; an element no handler
  // claims stays Level::ignored but keeps the parent's text target, so text inside a plain field's
  // nested elements still counts.
  Frame f = frames_.empty() ? Frame{} : frames_.back();
  const Level parent = f.level;
  f.level = Level::ignored;
  // Recovery from an unclosed tag nests the items that follow inside it.
  if (lenient_ && f.channel && parent != Level::channel && parent != Level::root &&
      isRssElement(tag, fields::kItemElement)) {
    f.text = nullptr;
    startItem(tag, f, *f.channel);
    frames_.push_back(f);
    return;
  }
  switch (parent) {
    case Level::root:
      rootChild(tag, f);
      break;
    case Level::channel:
      channelChild(tag, f);
      break;
    case Level::image:
      imageChild(tag, f);
      break;
    case Level::item:
      itemChild(tag, f, reader);
      break;
    case Level::media:
      // Nested media elements stay at Level::media; anything else under one is ignored.
      if (readMediaElement(tag, *f.item, [this](auto a) { return resolve(a); }))
        f.level = Level::media;
      break;
    case Level::field:
    case Level::fieldMarkup:
      fieldChild(tag, f);
      break;
    default:
      break;  // inside a field's elements only the text counts
  }
  frames_.push_back(f);
}

// Run when the item closes, after all its children, so its own elements win over Dublin Core and
// XHTML values whatever their order in the feed.
void RssReader::finishItem(const Frame& f) {
  clsRSSItem& item = *f.item;
  const Deferred& d = *f.deferred;
  if (d.hasStatus) item.intStatus = statusFromWord(d.status);
  // Only "1" stars an item; any other or missing value leaves it unstarred, and an unreadable
  // first-seen time becomes 0.
  item.starred = trimBlanks(d.starred) == "1";
  item.firstSeen = secondsOf(d.firstSeen);
  if (item.strTitle.empty()) item.strTitle = d.title;
  if (item.strDescription.empty()) item.strDescription = d.description;
  if (item.strAuthor.empty()) item.strAuthor = d.creator;
  if (item.strPubDate.empty()) item.strPubDate = d.date;
  if (item.strContent.empty()) item.strContent = d.body;
  if (trimBlanks(item.strLink).empty()) {
    std::string_view guid = trimBlanks(item.strGuid);
    std::string_view about = trimBlanks(d.about);
    if (d.guidIsPermaLink && isHttpAddress(guid))
      item.strLink = std::string(guid);
    else if (isHttpAddress(about))
      item.strLink = std::string(about);
  }
}

void RssReader::finishChannel(const Frame& f) {
  clsRSSChannel& channel = *f.channel;
  if (channel.strTitle.empty()) channel.strTitle = f.deferred->title;
  if (channel.strDescription.empty()) channel.strDescription = f.deferred->description;
  if (channel.strPubDate.empty()) channel.strPubDate = f.deferred->date;
  if (channel.strCopyright.empty()) channel.strCopyright = f.deferred->rights;
}

void RssReader::endElement(XmlEventReader& reader) {
  flushText();
  // An end with no open frame is ignored.
  if (frames_.empty()) return;
  Frame& f = frames_.back();
  if (f.level == Level::item) {
    finishItem(f);
  } else if (f.level == Level::channel) {
    finishChannel(f);
  } else if (f.level == Level::markup) {
    f.deferred->body = reader.takeCapturedMarkup();
  } else if (f.level == Level::fieldMarkup) {
    f.markup->end();
  } else if (f.level == Level::field && f.markup) {
    *f.text = f.markup->take();
  }
  // Only channel and item frames pushed a Deferred record, so only they pop one.
  if (f.level == Level::item || f.level == Level::channel) deferred_.pop_back();
  frames_.pop_back();
}

void RssReader::characters(std::string_view text) {
  if (frames_.empty()) return;
  Frame& f = frames_.back();
  // Once a field holds markup, its text goes to the writer, in order among its tags.
  if (f.markup) {
    f.markup->text(text);
  } else if (f.text) {
    if (textField_ != f.text) {
      flushText();
      textField_ = f.text;
    }
    text_.append(text);
  }
}

}  // namespace zp
