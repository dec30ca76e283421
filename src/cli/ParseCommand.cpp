// zorvik-pelrin-cli parse: a feed loaded as a channel loads it, as JSON.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/TextEncoding.h"
#include "base/XmlDocument.h"
#include "cli/Commands.h"
#include "feed/FeedDiscovery.h"
#include "feed/FeedFields.h"
#include "feed/FeedReader.h"
#include "feed/clsRSS.h"
#include "language/colLanguage.h"
#include "project/FailureText.h"
#include "retrieval/Download.h"

namespace zp::cli {
namespace {

using nlohmann::json;

template <class Model, std::size_t N>
void addFields(json& out, const Model& model, const fields::Field<Model> (&table)[N]) {
  for (const fields::Field<Model>& f : table) out[std::string(f.json)] = model.*(f.member);
}

json itemJson(const clsRSSItem& it) {
  json out = {{"strKey", it.strKey}, {"intStatus", it.intStatus}};
  addFields(out, it, fields::kItem);
  return out;
}

// A value as dump(2) writes it at the given depth of indentation.
std::string dumped(const json& value, int indent) {
  std::string text = value.dump(2, ' ', false, json::error_handler_t::replace);
  const std::string eol = "\n" + std::string(static_cast<std::size_t>(indent), ' ');
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    text.replace(at, 1, eol);
  return text;
}

// A channel as dump(2) would write it inside the result, one news item at a
// time: the JSON of a large feed is never built whole.
void writeChannel(std::ostream& out, const clsRSSChannel& ch) {
  json image = json::object();
  addFields(image, ch.objImage, fields::kImage);
  json rest = {{"strKey", ch.strKey}};
  addFields(rest, ch, fields::kChannel);
  out << "    {\n      \"image\": " << dumped(image, 6) << ",\n      \"items\": [";
  bool first = true;
  for (const clsRSSItem& it : ch.objColItems) {
    out << (first ? "\n        " : ",\n        ") << dumped(itemJson(it), 8);
    first = false;
  }
  out << (first ? "]" : "\n      ]");
  for (const auto& [key, value] : rest.items())  // in key order, as an object dumps
    out << ",\n      " << json(key).dump() << ": " << dumped(value, 6);
  out << "\n    }";
}

// A bare path becomes a file:// address of its absolute path.
std::string addressOf(const std::string& source) {
  if (isFileUrl(source) || source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0)
    return source;
  return "file://" + std::filesystem::absolute(source).string();
}

}  // namespace

int discover(const std::string& address, std::ostream& out, std::ostream& err) {
  FetchedDocument page = fetchDocument(address, "", "");
  if (!page.status) {
    err << describeFailure(page.status) << "\n";
    return 1;
  }
  std::vector<DiscoveredFeed> feeds = discoverFeeds(toUtf8Guessing(page.bytes), address);
  for (const DiscoveredFeed& feed : feeds) {
    out << feed.address;
    if (!feed.title.empty()) out << '\t' << feed.title;
    out << '\n';
  }
  if (feeds.empty()) {
    err << objLanguage().searchItem("Failures", 18, "La página no anuncia ningún canal de noticias")
        << "\n";
    return 1;
  }
  return 0;
}

int parse(const std::string& source, std::ostream& out, std::ostream& err) {
  FeedReadOptions options;
  options.fetched = true;
  options.address = addressOf(source);
  FetchedDocument fetched = fetchDocument(options.address, "", "");
  clsRSS rss;
  Status status = fetched.status ? readFeed(fetched.bytes, rss, options) : fetched.status;
  std::string().swap(fetched.bytes);  // the model holds what is written
  out << "{\n  \"LastError\": " << status.resultCode() << ",\n  \"channels\": [";
  bool first = true;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    out << (first ? "\n" : ",\n");
    writeChannel(out, ch);
    first = false;
  }
  out << (first ? "]" : "\n  ]") << "\n}\n";
  if (!status) err << describeFailure(status) << "\n";
  return status ? 0 : 1;
}

}  // namespace zp::cli
