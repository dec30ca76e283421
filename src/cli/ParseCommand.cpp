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

json channelJson(const clsRSSChannel& ch) {
  json items = json::array();
  for (const clsRSSItem& it : ch.objColItems) items.push_back(itemJson(it));
  json image = json::object();
  addFields(image, ch.objImage, fields::kImage);
  json out = {{"strKey", ch.strKey}, {"image", std::move(image)}, {"items", std::move(items)}};
  addFields(out, ch, fields::kChannel);
  return out;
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
  json channels = json::array();
  for (const clsRSSChannel& ch : rss.objColChannels) channels.push_back(channelJson(ch));
  json result = {{"LastError", status.resultCode()}, {"channels", std::move(channels)}};
  out << result.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  if (!status) err << describeFailure(status) << "\n";
  return status ? 0 : 1;
}

}  // namespace zp::cli
