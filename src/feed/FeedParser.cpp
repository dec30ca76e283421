// Reading feed documents into the feed model: one loop per level of the
// document, matching elements by local name only.
#include <exception>
#include <string>

#include "feed/FeedNames.h"
#include "base/XmlDocument.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// Every Load returns kOk or, when filling the model throws, kContentError; each loop stops at the
// first result that is not kOk, so later siblings are left unread.
constexpr int kOk = 0;
constexpr int kContentError = 3;

using Field = std::string clsRSSChannel::*;
using ItemField = std::string clsRSSItem::*;
using ImageField = std::string clsRSSImage::*;

// Scans the table in order and returns the member of the first matching name, or nullptr, which
// lets the caller fall through to the elements the table does not hold.
template <class Member, size_t N>
Member findField(std::string_view name, const std::pair<std::string_view, Member> (&table)[N]) {
  for (const auto& [n, member] : table)
    if (n == name) return member;
  return nullptr;
}

// A channel's link goes into strURL; an element that repeats is assigned each time, so its last
// occurrence stands.
constexpr std::pair<std::string_view, Field> kChannelFields[] = {
    {names::kTitle, &clsRSSChannel::strTitle},
    {names::kLink, &clsRSSChannel::strURL},
    {names::kDescription, &clsRSSChannel::strDescription},
    {names::kLanguage, &clsRSSChannel::strLanguage},
    {names::kCopyright, &clsRSSChannel::strCopyright},
    {names::kLastBuildDate, &clsRSSChannel::strLastBuildDate},
    {names::kPubDate, &clsRSSChannel::strPubDate},
    {names::kGenerator, &clsRSSChannel::strGenerator},
    {names::kTtl, &clsRSSChannel::strTtl},
};

constexpr std::pair<std::string_view, ItemField> kItemFields[] = {
    {names::kTitle, &clsRSSItem::strTitle},
    {names::kLink, &clsRSSItem::strLink},
    {names::kAuthor, &clsRSSItem::strAuthor},
    {names::kComments, &clsRSSItem::strComments},
    {names::kPubDate, &clsRSSItem::strPubDate},
    {names::kCategory, &clsRSSItem::strCategory},
    {names::kSubject, &clsRSSItem::strSubject},
    {names::kGuid, &clsRSSItem::strGuid},
    {names::kDescription, &clsRSSItem::strDescription},
};

// The image's url goes into strURL and its link into strLink.
constexpr std::pair<std::string_view, ImageField> kImageFields[] = {
    {names::kTitle, &clsRSSImage::strTitle},   {names::kWidth, &clsRSSImage::strWidth},
    {names::kHeight, &clsRSSImage::strHeight}, {names::kLink, &clsRSSImage::strLink},
    {names::kUrl, &clsRSSImage::strURL},
};

// RSS 0.9x and 2.0, and the cache file: channels below the root.
int readRssRoot(const XmlNode& root, colRSSChannels& channels) {
  int result = kOk;
  for (const XmlNode& child : root.childNodes()) {
    if (result != kOk) break;
    if (child.baseName() == names::kChannel) result = channels.Load(child);
  }
  return result;
}

// RSS 0.90 and 1.0: image and items are siblings that follow their channel.
int readRdfRoot(const XmlNode& root, colRSSChannels& channels) {
  int result = kOk;
  for (const XmlNode& child : root.childNodes()) {
    if (result != kOk) break;
    std::string_view name = child.baseName();
    // With no channel yet, last is null and an image or item that comes first is dropped; last is
    // taken before a channel child is loaded, so each image and item attaches to the latest
    // channel read so far.
    clsRSSChannel* last = channels.Item(channels.Count());
    if (name == names::kChannel) {
      result = channels.Load(child);
    } else if (name == names::kImage && last) {
      result = last->objImage.Load(child);
    } else if (name == names::kItem && last) {
      result = last->objColItems.Load(child);
    }
  }
  return result;
}

}  // namespace

int clsRSS::parseXML(const XmlDocument& objDocument) {
  int result = kOk;
  for (const XmlNode& node : objDocument.childNodes()) {
    if (result != kOk) break;
    if (node.baseName() == names::kRss) {
      result = readRssRoot(node, objColChannels);
    } else if (node.baseName() == names::kRdf && node.prefix() == names::kRdfPrefix) {
      result = readRdfRoot(node, objColChannels);
    }
  }
  return result;
}

int colRSSChannels::Load(const XmlNode& element) {
  try {
    // The channel is added before its children are read, so one whose image or item fails stays
    // appended with what came before the failure.
    clsRSSChannel& channel = Add();
    int result = kOk;
    for (const XmlNode& child : element.childNodes()) {
      if (result != kOk) break;
      std::string_view name = child.baseName();
      if (name.empty()) continue;
      if (Field field = findField(name, kChannelFields)) {
        channel.*field = child.text();
      } else if (name == names::kImage) {
        result = channel.objImage.Load(child);
      } else if (name == names::kItem) {
        result = channel.objColItems.Load(child);
      }
    }
    return result;
  } catch (const std::exception&) {
    return kContentError;
  }
}

int colRSSItems::Load(const XmlNode& element) {
  try {
    clsRSSItem& item = Add();
    for (const XmlNode& child : element.childNodes()) {
      std::string_view name = child.baseName();
      if (name.empty()) continue;
      if (ItemField field = findField(name, kItemFields)) {
        item.*field = child.text();
      } else if (name == names::kEncoded && child.prefix() == names::kContentPrefix) {
        item.strContent = child.text();
      } else if (name == names::kStatus) {
        // status is no RSS element; it carries an item's status as a word, which statusFromWord
        // turns back into a status.
        item.intStatus = statusFromWord(child.text());
      }
    }
    // Items hold no nested loads, so only an exception can make this fail; the item then stays
    // added with the fields read so far.
    return kOk;
  } catch (const std::exception&) {
    return kContentError;
  }
}

int clsRSSImage::Load(const XmlNode& element) {
  try {
    for (const XmlNode& child : element.childNodes()) {
      // No empty-name check here: no table entry has an empty name, so findField gives nullptr for
      // such children.
      if (ImageField field = findField(child.baseName(), kImageFields)) this->*field = child.text();
    }
    return kOk;
  } catch (const std::exception&) {
    return kContentError;
  }
}

}  // namespace zp
