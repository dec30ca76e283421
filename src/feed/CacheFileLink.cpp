// The channel link of a cache file, for those who need no more of the file
// (the subscriptions written out): the channel's fields come before its news,
// so a reading that stops at the link reads little of a large file.
#include <fstream>
#include <iterator>

#include "base/TextEncoding.h"
#include "base/XmlSax.h"
#include "feed/FeedFields.h"
#include "feed/FeedReader.h"

namespace zp {
namespace {

constexpr std::size_t kFirstRead = 64 * 1024;

struct LinkFound {};

// rss > channel > link, the link element of the channel itself.
class ChannelLink : public XmlEventHandler {
 public:
  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override {
    inLink_ = reader.depth() == 3 && tag.localName == "link" && tag.uri.empty() &&
              path_[0] == fields::kRss && path_[1] == "channel";
    if (reader.depth() <= 2) path_[static_cast<std::size_t>(reader.depth() - 1)] = tag.localName;
  }
  void endElement(XmlEventReader&) override {
    if (inLink_) throw LinkFound{};
  }
  void characters(std::string_view text) override {
    if (inLink_) link += text;
  }
  std::string link;

 private:
  std::string path_[2];
  bool inLink_ = false;
};

// Reads bytes until the link has ended; true when it was found.
bool findLink(std::string_view bytes, std::string& link) {
  ChannelLink handler;
  try {
    XmlEventReader(handler, XmlReadOptions{}).read(bytes);
  } catch (const LinkFound&) {
    link = std::string(trimBlanks(handler.link));
    return true;
  }
  return false;
}

}  // namespace

std::string channelLinkOfCacheFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes(kFirstRead, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  std::string link;
  if (findLink(bytes, link) || !in) return link;
  // A channel whose own fields fill more than the first read: the whole file.
  bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  findLink(bytes, link);
  return link;
}

}  // namespace zp
