#include "feed/JsonFeedReader.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "base/TextEncoding.h"
#include "base/UrlResolve.h"
#include "base/XmlLimits.h"
#include "feed/FeedReader.h"
#include "feed/HtmlEscape.h"
#include "feed/JsonEvents.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

using nlohmann::json;

// Values kept of the feed's own members, and of each item: far more than
// any real feed or item has (authors, tags, attachments), while a document
// of a million tiny values cannot build a tree many times its size.
constexpr std::size_t kMostValues = 10'000;

// The members read; others (extensions, "_"-prefixed or not) are not built.
constexpr std::string_view kFeedMembers[] = {"version",  "title", "home_page_url", "description",
                                             "language", "icon",  "favicon",       "author",
                                             "authors",  "items"};
constexpr std::string_view kItemMembers[] = {
    "id",      "url",   "external_url", "title",          "content_html",  "content_text",
    "summary", "image", "banner_image", "date_published", "date_modified", "author",
    "authors", "tags",  "attachments"};

template <std::size_t N>
bool isOneOf(const std::string& name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Builds the document as json::parse would, except that the items are built
// one at a time and handed on as each one ends, members that are not read
// and values past the budget are dropped, and nesting deeper than XML may is
// refused.
class FeedSax : public JsonEvents {
 public:
  explicit FeedSax(std::function<void(const json&)> onItem) : onItem_(std::move(onItem)) {}

  json top;  // the top-level object, without its items
  bool topIsObject = false;
  bool tooDeep = false;
  bool failed = false;
  std::size_t errorOffset = 0;
  std::string errorMessage;

  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    failed = true;
    errorOffset = position;
    // Without the "[json.exception.parse_error.101] " that leads it.
    std::string_view what = e.what();
    std::size_t close = what.find("] ");
    errorMessage = close == std::string_view::npos ? what : what.substr(close + 2);
    return false;
  }

 private:
  struct Open {
    json* target = nullptr;  // nullptr: a value passed over, with all inside it
    bool items = false;      // the top level's "items": its objects are built one by one
  };

  // Where a new value goes, or nullptr when it is dropped.
  json* place(json&& v) {
    if (open_.empty()) {
      if (!v.is_object()) return nullptr;
      topIsObject = true;
      top = std::move(v);
      return &top;
    }
    const Open& parent = open_.back();
    if (parent.items) {
      if (!v.is_object()) return nullptr;  // an item must be an object
      itemBudget_ = kMostValues;
      budget_ = &itemBudget_;
      item_ = std::move(v);
      return &item_;
    }
    if (!parent.target || *budget_ == 0) return nullptr;
    if (parent.target == &top && !isOneOf(key_, kFeedMembers)) return nullptr;
    if (parent.target == &item_ && !isOneOf(key_, kItemMembers)) return nullptr;
    --*budget_;
    json& container = *parent.target;
    return container.is_array() ? &container.emplace_back(std::move(v))
                                : &(container[key_] = std::move(v));
  }
  bool put(json&& v) override {
    place(std::move(v));
    return true;
  }
  bool open(json&& v) override {
    if (open_.size() >= kMaxElementDepth) {
      tooDeep = true;
      return false;
    }
    if (open_.size() == 1 && open_.front().target == &top && key_ == "items" && v.is_array()) {
      open_.push_back({nullptr, true});
      return true;
    }
    open_.push_back({place(std::move(v)), false});
    return true;
  }
  bool close() override {
    const Open ended = open_.back();
    open_.pop_back();
    if (ended.target == &item_ && !open_.empty() && open_.back().items) {
      onItem_(item_);
      item_ = nullptr;
      budget_ = &topBudget_;
    }
    return true;
  }

  std::function<void(const json&)> onItem_;
  std::vector<Open> open_;
  std::string key_;
  json item_;
  std::size_t topBudget_ = kMostValues;
  std::size_t itemBudget_ = kMostValues;
  std::size_t* budget_ = &topBudget_;
};

// The line of the byte at offset, counted from 1.
int lineAt(std::string_view bytes, std::size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

// Where the nesting first goes deeper than max: the offset of that "{" or "[".
std::size_t offsetBeyondDepth(std::string_view bytes, std::size_t max) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > max) return i;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return bytes.size();
}

// A member of an object as the model's text, "" when absent or of another
// type; characters the cache file cannot carry are left out.
std::string text(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return {};
  return xmlCharactersOnly(it->get_ref<const std::string&>());
}

// A string, or a number as its digits (an id, a size).
std::string textOrNumber(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) return {};
  if (it->is_number()) return it->dump();
  return text(object, name);
}

// The items of an array member that are of the type wanted, nothing for any
// other member.
std::vector<const json*> elements(const json& object, const char* name) {
  std::vector<const json*> out;
  auto it = object.find(name);
  if (it == object.end() || !it->is_array()) return out;
  for (const json& e : *it) out.push_back(&e);
  return out;
}

void appendListed(std::string& list, std::string_view value) {
  value = trimBlanks(value);
  if (value.empty()) return;
  if (!list.empty()) list += ", ";
  list += value;
}

// The names of authors (1.1) or of the author (1.0), joined.
std::string authorNames(const json& object) {
  std::string names;
  for (const json* a : elements(object, "authors"))
    if (a->is_object()) appendListed(names, text(*a, "name"));
  if (!names.empty()) return names;
  auto it = object.find("author");
  if (it != object.end() && it->is_object()) appendListed(names, text(*it, "name"));
  return names;
}

bool isHttpAddress(std::string_view s) {
  std::string upper = upperCase(s.substr(0, 8));
  return upper.starts_with("HTTP://") || upper.starts_with("HTTPS://");
}

bool isJsonFeedVersion(const json& top) {
  std::string version = text(top, "version");
  return version.starts_with("https://jsonfeed.org/version/") ||
         version.starts_with("http://jsonfeed.org/version/");
}

class JsonFeedReader {
 public:
  JsonFeedReader(clsRSSChannel& channel, std::string documentUrl)
      : channel_(channel), documentUrl_(std::move(documentUrl)) {}

  void item(const json& in) {
    clsRSSItem& item = channel_.objColItems.Add();
    item.strGuid = std::string(trimBlanks(textOrNumber(in, "id")));
    item.strLink = address(text(in, "url"));
    if (item.strLink.empty()) item.strLink = address(text(in, "external_url"));
    if (item.strLink.empty() && isHttpAddress(item.strGuid)) item.strLink = address(item.strGuid);
    item.strTitle = std::string(trimBlanks(text(in, "title")));
    item.strContent = text(in, "content_html");
    if (item.strContent.empty()) item.strContent = escapeHtml(text(in, "content_text"));
    item.strDescription = escapeHtml(text(in, "summary"));
    item.strPubDate = std::string(trimBlanks(text(in, "date_published")));
    if (item.strPubDate.empty()) item.strPubDate = trimBlanks(text(in, "date_modified"));
    item.strAuthor = authorNames(in);
    if (item.strAuthor.empty()) withoutAuthor_.push_back(&item);
    for (const json* tag : elements(in, "tags"))
      if (tag->is_string())
        appendListed(item.strCategory, xmlCharactersOnly(tag->get_ref<const std::string&>()));
    for (const json* a : elements(in, "attachments")) {
      if (!a->is_object()) continue;
      Enclosure e;
      e.url = address(text(*a, "url"));
      e.type = trimBlanks(text(*a, "mime_type"));
      e.length = trimBlanks(textOrNumber(*a, "size_in_bytes"));
      item.addEnclosure(std::move(e));
    }
    item.thumbnail = address(text(in, "image"));
    if (item.thumbnail.empty()) item.thumbnail = address(text(in, "banner_image"));
  }

  void feed(const json& top) {
    clsRSSChannel& ch = channel_;
    ch.strTitle = trimBlanks(text(top, "title"));
    ch.strURL = address(text(top, "home_page_url"));
    ch.strDescription = escapeHtml(text(top, "description"));
    ch.strLanguage = trimBlanks(text(top, "language"));
    std::string picture = address(text(top, "icon"));
    if (picture.empty()) picture = address(text(top, "favicon"));
    if (!picture.empty()) {
      ch.objImage.strURL = picture;
      ch.objImage.strLink = ch.strURL;
      ch.objImage.strTitle = ch.strTitle;
    }
    const std::string author = authorNames(top);
    for (clsRSSItem* item : withoutAuthor_) item->strAuthor = author;
  }

 private:
  std::string address(std::string_view value) const {
    value = trimBlanks(value);
    if (value.empty()) return {};
    std::string resolved = resolveUrl(value, documentUrl_);
    return resolved.empty() ? std::string(value) : resolved;
  }

  clsRSSChannel& channel_;
  std::string documentUrl_;
  std::vector<clsRSSItem*> withoutAuthor_;
};

}  // namespace

bool looksLikeJson(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string_view rest = trimBlanks(bytes);
  return rest.starts_with('{');
}

Status readJsonFeed(std::string_view bytes, clsRSS& rss, const FeedReadOptions& options) {
  std::string repaired;
  if (options.fetched && !isValidUtf8(bytes)) {
    repaired = asValidUtf8(bytes);
    bytes = repaired;
  }
  clsRSSChannel& channel = rss.objColChannels.Add();
  auto drop = [&] { rss.objColChannels.Remove(rss.objColChannels.Count()); };
  JsonFeedReader reader(channel, options.address);
  FeedSax sax([&](const json& item) { reader.item(item); });
  json::sax_parse(bytes, &sax);
  if (sax.tooDeep || sax.failed) {
    drop();
    if (sax.tooDeep) {
      return {Failure::notWellFormed, lineAt(bytes, offsetBeyondDepth(bytes, kMaxElementDepth)),
              "nested deeper than " + std::to_string(kMaxElementDepth) + " levels"};
    }
    return {Failure::notWellFormed, lineAt(bytes, sax.errorOffset), sax.errorMessage};
  }
  if (!sax.topIsObject || !isJsonFeedVersion(sax.top)) {
    drop();
    return options.fetched ? Status(Failure::notAFeed) : Status::ok();
  }
  reader.feed(sax.top);
  return Status::ok();
}

}  // namespace zp
