#include "feed/FeedReader.h"

#include <exception>
#include <memory>

#include "base/FileHelpers.h"
#include "base/XmlDocument.h"
#include "base/XmlSax.h"
#include "feed/FeedFields.h"
#include "feed/RssReader.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// Picks the reader at the root element and hands it everything below.
class FeedDispatcher : public XmlEventHandler {
 public:
  explicit FeedDispatcher(clsRSS& rss) : rss_(rss) {}

  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override {
    if (reader.depth() == 1) {
      format_ = readerFor(tag);
    } else if (format_) {
      format_->startElement(tag, reader);
    }
  }
  void endElement(XmlEventReader& reader) override {
    if (reader.depth() > 1 && format_) format_->endElement(reader);
  }
  void characters(std::string_view text) override {
    if (format_) format_->characters(text);
  }

 private:
  std::unique_ptr<FormatReader> readerFor(const XmlStartTag& root) {
    if (root.localName == fields::kRss)
      return std::make_unique<RssReader>(rss_, RssReader::Placement::rss);
    if (root.localName == fields::kRdf && root.prefix == fields::kRdfPrefix)
      return std::make_unique<RssReader>(rss_, RssReader::Placement::rdf);
    return nullptr;
  }

  clsRSS& rss_;
  std::unique_ptr<FormatReader> format_;
};

}  // namespace

Status readFeed(std::string_view bytes, clsRSS& rss, const FeedReadOptions& options) {
  if (bytes.empty()) return Failure::empty;
  const int before = rss.objColChannels.Count();
  XmlReadResult result;
  try {
    FeedDispatcher dispatcher(rss);
    XmlReadOptions xmlOptions;
    xmlOptions.recover = options.lenient;
    result = XmlEventReader(dispatcher, xmlOptions).read(bytes);
  } catch (const std::exception& e) {
    return {Failure::contentError, 0, e.what()};
  }
  if (!result.wellFormed && !options.lenient) {
    // As if nothing had been read: the events came before the error did.
    while (rss.objColChannels.Count() > before)
      rss.objColChannels.Remove(rss.objColChannels.Count());
    return {Failure::notWellFormed, result.errorLine, result.errorMessage};
  }
  return Status::ok();
}

Status readFeedFile(const std::string& pathOrFileUrl, clsRSS& rss, const FeedReadOptions& options) {
  std::string bytes;
  if (!readFile(pathFromFileUrl(pathOrFileUrl), bytes)) return Failure::missingFile;
  return readFeed(bytes, rss, options);
}

}  // namespace zp
