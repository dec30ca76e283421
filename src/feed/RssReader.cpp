#include "feed/RssReader.h"

#include "base/XmlSax.h"
#include "feed/FeedFields.h"
#include "feed/clsRSS.h"

namespace zp {

RssReader::RssReader(clsRSS& rss, Placement placement) : rss_(rss), placement_(placement) {
  levels_.reserve(16);
}

clsRSSChannel* RssReader::lastChannel() const {
  return rss_.objColChannels.Item(rss_.objColChannels.Count());
}

RssReader::Level RssReader::startField(std::string& target) {
  target.clear();  // the last occurrence wins
  text_ = &target;
  return Level::field;
}

RssReader::Level RssReader::rootChild(const XmlStartTag& tag) {
  if (tag.localName == fields::kChannelElement) {
    channel_ = &rss_.objColChannels.Add();
    return Level::channel;
  }
  if (placement_ != Placement::rdf) return Level::ignored;
  // RSS 1.0 puts image and items after their channel; before any channel
  // they belong to none.
  clsRSSChannel* last = lastChannel();
  if (!last) return Level::ignored;
  if (tag.localName == fields::kImageElement) {
    image_ = &last->objImage;
    return Level::image;
  }
  if (tag.localName == fields::kItemElement) {
    item_ = &last->objColItems.Add();
    return Level::item;
  }
  return Level::ignored;
}

RssReader::Level RssReader::channelChild(const XmlStartTag& tag) {
  if (const auto* f = fields::find(fields::kChannel, tag.localName, tag.prefix))
    return startField(channel_->*(f->member));
  if (tag.localName == fields::kImageElement) {
    image_ = &channel_->objImage;
    return Level::image;
  }
  if (tag.localName == fields::kItemElement) {
    item_ = &channel_->objColItems.Add();
    return Level::item;
  }
  return Level::ignored;
}

RssReader::Level RssReader::imageChild(const XmlStartTag& tag) {
  if (const auto* f = fields::find(fields::kImage, tag.localName, tag.prefix))
    return startField(image_->*(f->member));
  return Level::ignored;
}

RssReader::Level RssReader::itemChild(const XmlStartTag& tag) {
  if (const auto* f = fields::find(fields::kItem, tag.localName, tag.prefix))
    return startField(item_->*(f->member));
  if (tag.localName == fields::kStatus) {
    status_.clear();
    text_ = &status_;
    return Level::status;
  }
  return Level::ignored;
}

void RssReader::startElement(const XmlStartTag& tag, XmlEventReader&) {
  Level parent = levels_.empty() ? Level::root : levels_.back();
  Level level = Level::ignored;
  switch (parent) {
    case Level::root:
      level = rootChild(tag);
      break;
    case Level::channel:
      level = channelChild(tag);
      break;
    case Level::image:
      level = imageChild(tag);
      break;
    case Level::item:
      level = itemChild(tag);
      break;
    default:
      break;  // inside a field only the text counts
  }
  levels_.push_back(level);
}

void RssReader::endElement(XmlEventReader&) {
  if (levels_.empty()) return;
  Level level = levels_.back();
  levels_.pop_back();
  if (level == Level::field) {
    text_ = nullptr;
  } else if (level == Level::status) {
    item_->intStatus = statusFromWord(status_);
    text_ = nullptr;
  }
}

void RssReader::characters(std::string_view text) {
  if (text_) text_->append(text);
}

}  // namespace zp
