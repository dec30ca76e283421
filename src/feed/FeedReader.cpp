#include "feed/FeedReader.h"

#include <exception>
#include <memory>

#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "base/XmlDocument.h"
#include "base/XmlSax.h"
#include "feed/AtomReader.h"
#include "feed/FeedFields.h"
#include "feed/FetchedFeedText.h"
#include "feed/JsonFeedReader.h"
#include "feed/RssReader.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// Picks the reader at the root element and hands it everything below.
class FeedDispatcher : public XmlEventHandler {
 public:
  FeedDispatcher(clsRSS& rss, const FeedReadOptions& options) : rss_(rss), options_(options) {}

  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override {
    if (reader.depth() == 1) {
      if (rootSeen_) return;  // recovery may report elements after the root
      rootSeen_ = true;
      htmlRoot_ = upperCase(tag.localName) == "HTML";
      format_ = readerFor(tag, reader);
    } else if (format_) {
      format_->startElement(tag, reader);
    }
  }
  void endElement(XmlEventReader& reader) override {
    if (!format_) return;
    if (reader.depth() > 1)
      format_->endElement(reader);
    else
      format_->finish();
  }
  void characters(std::string_view text) override {
    if (format_) format_->characters(text);
  }
  void endOfDocument() {
    if (format_) format_->endOfDocument();
  }

  bool rootSeen() const { return rootSeen_; }
  bool recognised() const { return format_ != nullptr; }
  bool htmlRoot() const { return htmlRoot_; }

 private:
  std::unique_ptr<FormatReader> readerFor(const XmlStartTag& root, XmlEventReader& reader) {
    if (root.localName == fields::kRss)
      return std::make_unique<RssReader>(rss_, RssReader::Placement::rss, options_.fetched,
                                         options_.address);
    if (root.localName == fields::kRdf && root.uri == ns::kRdf)
      return std::make_unique<RssReader>(rss_, RssReader::Placement::rdf, options_.fetched,
                                         options_.address);
    if (root.localName == "feed" && ns::isAtom(root.uri))
      return std::make_unique<AtomReader>(rss_, root, reader, options_.address);
    return nullptr;
  }

  clsRSS& rss_;
  const FeedReadOptions& options_;
  std::unique_ptr<FormatReader> format_;
  bool rootSeen_ = false;
  bool htmlRoot_ = false;
};

}  // namespace

Status readFeed(std::string_view bytes, clsRSS& rss, const FeedReadOptions& options) {
  if (bytes.empty()) return Failure::empty;
  if (looksLikeJson(bytes)) {
    // Never through the repairs of fetched XML: they would rewrite its "&".
    try {
      return readJsonFeed(bytes, rss, options);
    } catch (const std::exception& e) {
      return {Failure::contentError, 0, e.what()};
    }
  }
  const int before = rss.objColChannels.Count();
  auto dropReadChannels = [&] {
    while (rss.objColChannels.Count() > before)
      rss.objColChannels.Remove(rss.objColChannels.Count());
  };
  XmlReadResult result;
  bool rootSeen = false, recognised = false, htmlRoot = false;
  try {
    std::optional<FetchedFeedText> prepared;
    if (options.fetched) prepared = prepareFetchedFeed(bytes);
    for (bool fallback : {false, true}) {
      XmlReadOptions xmlOptions;
      xmlOptions.recover = options.fetched;
      xmlOptions.htmlEntities = options.fetched;
      xmlOptions.windows1252Controls = options.fetched;
      if (prepared && prepared->transcoded) xmlOptions.encoding = "UTF-8";
      FeedDispatcher dispatcher(rss, options);
      result = XmlEventReader(dispatcher, xmlOptions)
                   .read(prepared ? std::string_view(prepared->text) : bytes);
      dispatcher.endOfDocument();
      rootSeen = dispatcher.rootSeen();
      recognised = dispatcher.recognised();
      htmlRoot = dispatcher.htmlRoot();
      if (fallback || !options.fetched || result.wellFormed || result.tooManyAttributes) break;
      // Once more, with the references made safe from libxml2's recovery, and
      // as windows-1252 when the declared encoding turned out wrong.
      dropReadChannels();
      bool transcoded = prepared && prepared->transcoded;
      prepared = prepareFetchedFeed(bytes, result.encodingError() && !transcoded, true);
    }
  } catch (const std::exception& e) {
    return {Failure::contentError, 0, e.what()};
  }
  if (result.tooManyAttributes) return Failure::tooManyAttributes;
  if (!result.wellFormed && (!options.fetched || !rootSeen)) {
    dropReadChannels();  // as if nothing had been read: the events came before the error
    return {Failure::notWellFormed, result.errorLine, result.errorMessage};
  }
  // What came from an address and is no feed is said so, rather than read as
  // an empty feed.
  if (options.fetched && !recognised)
    return {Failure::notAFeed, htmlRoot ? kNotAFeedHtmlPage : 0, {}};
  // Recovery goes on after most faults, not after this one: the news after
  // it are lost, which must not pass for a whole feed.
  if (result.tooDeep()) return {Failure::nestedTooDeep, result.errorLine, result.errorMessage};
  return Status::ok();
}

Status readFeedFile(const std::string& pathOrFileUrl, clsRSS& rss, const FeedReadOptions& options) {
  std::string bytes;
  if (Status read = readFile(pathFromFileUrl(pathOrFileUrl), bytes); !read) return read;
  return readFeed(bytes, rss, options);
}

}  // namespace zp
