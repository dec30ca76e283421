// zorvik-pelrin-cli parse: a feed loaded as a channel loads it, as JSON.
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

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

// A text as a JSON string (invalid UTF-8 replaced, as dump does).
std::string quoted(const std::string& text) {
  return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The text fields of a model, with those named beside them, in the order of
// their names: the order in which an object dumps its members.
template <class Model, std::size_t N>
std::vector<std::pair<std::string_view, std::string Model::*>> membersByName(
    const fields::Field<Model> (&table)[N],
    std::vector<std::pair<std::string_view, std::string Model::*>> more = {}) {
  for (const fields::Field<Model>& f : table) more.emplace_back(f.json, f.member);
  std::sort(more.begin(), more.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return more;
}

// The members as dump(2) writes them at the given indentation, each line
// after the first, ending without a line end; lead is written first.
template <class Model>
void writeMembers(std::ostream& out, const Model& model,
                  const std::vector<std::pair<std::string_view, std::string Model::*>>& members,
                  const std::string& pad, bool first = true) {
  for (const auto& [name, member] : members) {
    out << (first ? "" : ",") << "\n" << pad << '"' << name << "\": " << quoted(model.*member);
    first = false;
  }
}

// The enclosures as dump(2) writes them at the given indentation.
std::string enclosuresJson(const std::vector<Enclosure>& enclosures, const std::string& pad) {
  json list = json::array();
  for (const Enclosure& e : enclosures) {
    list.push_back({{"url", e.url},
                    {"type", e.type},
                    {"length", e.length},
                    {"medium", e.medium},
                    {"width", e.width},
                    {"height", e.height}});
  }
  std::string text = list.dump(2, ' ', false, json::error_handler_t::replace);
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out += pad;
  }
  return out;
}

// The result as dump(2) of {"LastError": ..., "channels": [...]} would write
// it, written one field at a time: the JSON of a large feed is never built.
void writeResult(std::ostream& out, int lastError, const clsRSS& rss) {
  static const auto image = membersByName(fields::kImage);
  static const auto channel = membersByName(fields::kChannel, {{"strKey", &clsRSSChannel::strKey}});
  static const auto item = membersByName(
      fields::kItem, {{"strKey", &clsRSSItem::strKey}, {"thumbnail", &clsRSSItem::thumbnail}});
  out << "{\n  \"LastError\": " << lastError << ",\n  \"channels\": [";
  bool firstChannel = true;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    out << (firstChannel ? "\n" : ",\n") << "    {\n      \"image\": {";
    firstChannel = false;
    writeMembers(out, ch.objImage, image, std::string(8, ' '));
    out << "\n      },\n      \"items\": [";
    bool firstItem = true;
    for (const clsRSSItem& it : ch.objColItems) {
      const std::string pad(10, ' ');
      out << (firstItem ? "\n" : ",\n") << "        {\n";
      out << pad << "\"enclosures\": " << enclosuresJson(it.enclosures, pad) << ",\n";
      out << pad << "\"firstSeen\": " << it.firstSeen << ",\n";
      out << pad << "\"intStatus\": " << it.intStatus << ",\n";
      out << pad << "\"starred\": " << (it.starred ? "true" : "false");
      firstItem = false;
      writeMembers(out, it, item, pad, false);
      out << "\n        }";
    }
    out << (firstItem ? "]" : "\n      ]");
    writeMembers(out, ch, channel, std::string(6, ' '), false);
    out << "\n    }";
  }
  out << (firstChannel ? "]" : "\n  ]") << "\n}\n";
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
  writeResult(out, status.resultCode(), rss);
  if (!status) err << describeFailure(status) << "\n";
  return status ? 0 : 1;
}

}  // namespace zp::cli
