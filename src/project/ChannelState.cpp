/*
 * Reads and writes a channel's side file as JSON. read parses the whole text when the page is
 * wanted, and otherwise uses WithoutPage, a SAX handler that rebuilds the top-level members and
 * halts at "page"; either way the members are then copied one by one into a ChannelState. write
 * emits the same members with "page" last, so stopping there loses nothing else. fieldsJson and
 * readFields carry a page's texts both ways from the same field tables.
 */
#include "project/ChannelState.h"

#include <nlohmann/json.hpp>

#include "base/FileHelpers.h"
#include "base/FileSystem.h"
#include "feed/FeedFields.h"
#include "feed/JsonEvents.h"

namespace zp {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Builds the members of the top level as json::parse would, and stops at
// "page": the counts are asked for at every paint of the tree, the page only
// when a folder's page is written.
class WithoutPage : public JsonEvents {
 public:
  json root;
  // Set on meeting the top-level "page" key; sax_parse then returns false, which read still takes
  // as success.
  bool pageReached = false;

  bool key(string_t& k) override {
    // A size of 1 means only the top-level object is open, so a "page" key nested deeper is read
    // as usual.
    if (open_.size() == 1 && k == "page") {
      pageReached = true;
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  // Ends parsing at the first syntax error; with pageReached still false, read drops the partial
  // root.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Puts v at the root when nothing is open, appends it to an open array, or stores it under the
  // last key of an open object. The pointers in open_ stay valid because only the innermost
  // container grows, and the children it already holds are closed.
  json* place(json v) {
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    json& slot = parent[key_];
    slot = std::move(v);
    return &slot;
  }
  bool put(json&& v) override {
    place(std::move(v));
    return true;
  }
  bool open(json&& v) override {
    open_.push_back(place(std::move(v)));
    return true;
  }
  bool close() override {
    open_.pop_back();
    return true;
  }

  std::vector<json*> open_;
  // The last key seen, used by the next value placed into an object.
  std::string key_;
};

template <class Model, std::size_t N>
ordered_json fieldsJson(const Model& model, const fields::Field<Model> (&table)[N]) {
  ordered_json out = ordered_json::object();
  for (const fields::Field<Model>& f : table)
    if (!(model.*(f.member)).empty()) out[std::string(f.json)] = model.*(f.member);
  return out;
}

template <class Model, std::size_t N>
void readFields(const json& in, Model& model, const fields::Field<Model> (&table)[N]) {
  // A missing member reads as an empty text, so what fieldsJson left out comes back unchanged.
  for (const fields::Field<Model>& f : table)
    model.*(f.member) = in.value(std::string(f.json), std::string());
}

ordered_json pageJson(const std::vector<ChannelExcerpt>& page) {
  ordered_json out = ordered_json::array();
  for (const ChannelExcerpt& e : page) {
    ordered_json channel = fieldsJson(e.channel, fields::kChannel);
    channel["strKey"] = e.channel.strKey;
    channel["image"] = fieldsJson(e.channel.objImage, fields::kImage);
    ordered_json items = ordered_json::array();
    for (const clsRSSItem& it : e.channel.objColItems) {
      ordered_json item = fieldsJson(it, fields::kItem);
      item["strKey"] = it.strKey;
      item["intStatus"] = it.intStatus;
      items.push_back(std::move(item));
    }
    out.push_back({{"channel", std::move(channel)}, {"items", std::move(items)}, {"more", e.more}});
  }
  return out;
}

std::vector<ChannelExcerpt> pageOf(const json& in) {
  std::vector<ChannelExcerpt> page;
  // at() throws on an excerpt without "channel" or "items", and read then treats the whole file as
  // unreadable.
  for (const json& e : in) {
    ChannelExcerpt& excerpt = page.emplace_back();
    const json& channel = e.at("channel");
    readFields(channel, excerpt.channel, fields::kChannel);
    excerpt.channel.strKey = channel.value("strKey", std::string());
    readFields(channel.value("image", json::object()), excerpt.channel.objImage, fields::kImage);
    for (const json& item : e.at("items")) {
      clsRSSItem& it = excerpt.channel.objColItems.Add(item.value("strKey", std::string()));
      readFields(item, it, fields::kItem);
      it.intStatus = item.value("intStatus", 0);
    }
    excerpt.more = e.value("more", 0);
  }
  return page;
}

}  // namespace

FileStamp FileStamp::of(const std::string& path) {
  FileInfo info;
  // A failed stat or a path that is not a regular file gives the default stamp, size -1, the same
  // as no file.
  if (fileSystem().stat(path, info) || !info.regular) return {};
  return {info.size, info.mtimeNs};
}

std::optional<ChannelState> ChannelState::read(const std::string& path, bool withPage) {
  // Far more than a side file ever holds (its page keeps a channel's first
  // news only); a larger one is damaged and read as none.
  constexpr std::uintmax_t kMostBytes = 8 * 1024 * 1024;
  const std::string text = readSmallFile(path, kMostBytes);
  if (text.empty()) return std::nullopt;
  json j;
  if (withPage) {
    // With exceptions off, malformed text yields a discarded value, which fails the is_object test
    // below.
    j = json::parse(text, nullptr, false);
  } else {
    WithoutPage reader;
    // sax_parse returns false both on errors and on the deliberate stop, so pageReached tells them
    // apart; on an error j stays null.
    if (json::sax_parse(text, &reader) || reader.pageReached) j = std::move(reader.root);
  }
  if (!j.is_object()) return std::nullopt;
  try {
    ChannelState s;
    const json& cache = j.value("cache", json::object());
    // A file without "cache" has size -1 and so describes only a cache file that does not exist.
    s.cache.size = cache.value("size", -1LL);
    s.cache.mtimeNs = cache.value("mtime", 0LL);
    // A missing "failure" reads as "ok".
    s.last = Status(failureFromName(j.value("failure", std::string("ok"))), j.value("detail", 0L),
                    j.value("text", std::string()));
    s.etag = j.value("etag", std::string());
    s.lastModified = j.value("lastModified", std::string());
    s.newCount = j.value("newCount", -1);
    s.count = j.value("count", -1);
    const json& icon = j.value("icon", json::object());
    s.iconChecked = icon.value("checked", 0LL);
    s.iconFound = icon.value("found", false);
    s.starred = j.value("starred", -1);
    if (const auto recent = j.find("recent"); recent != j.end() && recent->is_array()) {
      std::vector<RecentNews> news;
      for (const json& one : *recent)
        news.push_back({one.at(0).get<std::int64_t>(), one.at(1).get<int>() != 0});
      s.recent = std::move(news);
    }
    if (withPage && j.contains("page")) s.page = pageOf(j.at("page"));
    return s;
  } catch (const json::exception&) {
    return std::nullopt;  // a value of the wrong type: as if there were none
  }
}

Status ChannelState::write(const std::string& path) const {
  ordered_json j = {{"cache", {{"size", cache.size}, {"mtime", cache.mtimeNs}}},
                    {"failure", failureName(last.failure())},
                    {"detail", last.detail()},
                    {"text", last.text()},
                    {"etag", etag},
                    {"lastModified", lastModified},
                    {"newCount", newCount},
                    {"count", count},
                    {"icon", {{"checked", iconChecked}, {"found", iconFound}}},
                    {"starred", starred}};
  if (recent) {
    json list = json::array();
    // isNew is stored as 1 or 0 and read back as any nonzero value.
    for (const RecentNews& news : *recent) list.push_back({news.at, news.isNew ? 1 : 0});
    j["recent"] = std::move(list);
  }
  if (page) j["page"] = pageJson(*page);  // last: see read
  // The replace handler substitutes invalid UTF-8 instead of throwing while dumping.
  return writeFileAtomically(
      path, j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace zp
