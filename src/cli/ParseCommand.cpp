// zorvik-pelrin-cli parse: a feed loaded as a channel loads it, as JSON.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "base/MappedFile.h"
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

// The JSON text, gathered in one large block that goes to the stream a
// megabyte at a time: a stream write per field cost more than the escaping.
class JsonOut {
 public:
  explicit JsonOut(std::ostream& out) : out_(out) { buffer_.reserve(kBlock + kBlock / 8); }

  JsonOut& operator<<(std::string_view text) {
    buffer_.append(text);
    return spill();
  }
  JsonOut& operator<<(char c) {
    buffer_ += c;
    return *this;
  }
  JsonOut& number(std::int64_t value) {
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, end);
    return *this;
  }
  // The text as a JSON string, as dump writes it (without escaping what is
  // not ASCII; invalid UTF-8 replaced).
  JsonOut& quoted(std::string_view text) {
    if (!isValidUtf8(text)) {
      buffer_ += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
      return spill();
    }
    buffer_ += '"';
    const char* at = text.data();
    const char* const end = at + text.size();
    const char* run = at;  // the start of what is copied as it is
    while (at < end) {
      // Eight bytes at a time while none of them needs escaping.
      if (end - at >= 8) {
        std::uint64_t word;
        std::memcpy(&word, at, 8);
        if (!needsEscape(word)) {
          at += 8;
          continue;
        }
      }
      const auto c = static_cast<unsigned char>(*at);
      if (c >= 0x20 && c != '"' && c != '\\') {
        ++at;
        continue;
      }
      buffer_.append(run, at);
      appendEscape(c);
      run = ++at;
    }
    buffer_.append(run, end);
    buffer_ += '"';
    return spill();
  }
  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;

  // True when one of the eight bytes is a control character, '"' or '\\'
  // (the usual tests for a zero byte and for a byte below a bound).
  static bool needsEscape(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return ((word - ones * 0x20) & ~word & highs) || hasZero(word ^ (ones * '"')) ||
           hasZero(word ^ (ones * '\\'));
  }
  void appendEscape(unsigned char c) {
    switch (c) {
      case '"':
        buffer_ += "\\\"";
        break;
      case '\\':
        buffer_ += "\\\\";
        break;
      case '\b':
        buffer_ += "\\b";
        break;
      case '\t':
        buffer_ += "\\t";
        break;
      case '\n':
        buffer_ += "\\n";
        break;
      case '\f':
        buffer_ += "\\f";
        break;
      case '\r':
        buffer_ += "\\r";
        break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        buffer_.append(escape, sizeof escape);
      }
    }
  }
  JsonOut& spill() {
    if (buffer_.size() >= kBlock) flush();
    return *this;
  }

  std::ostream& out_;
  std::string buffer_;
};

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
// after the first, ending without a line end.
template <class Model>
void writeMembers(JsonOut& out, const Model& model,
                  const std::vector<std::pair<std::string_view, std::string Model::*>>& members,
                  std::string_view pad, bool first = true) {
  for (const auto& [name, member] : members) {
    out << (first ? "\n" : ",\n") << pad << '"' << name << "\": ";
    out.quoted(model.*member);
    first = false;
  }
}

// The enclosures as dump(2) writes them at the given indentation.
void writeEnclosures(JsonOut& out, const std::vector<Enclosure>& enclosures, std::string_view pad) {
  if (enclosures.empty()) {
    out << "[]";
    return;
  }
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
  std::string indented;
  for (char c : text) {
    indented += c;
    if (c == '\n') indented += pad;
  }
  out << indented;
}

// The result as dump(2) of {"LastError": ..., "channels": [...]} would write
// it, written one field at a time: the JSON of a large feed is never built.
void writeResult(std::ostream& stream, int lastError, const clsRSS& rss) {
  static const auto image = membersByName(fields::kImage);
  static const auto channel = membersByName(fields::kChannel, {{"strKey", &clsRSSChannel::strKey}});
  static const auto item = membersByName(
      fields::kItem, {{"strKey", &clsRSSItem::strKey}, {"thumbnail", &clsRSSItem::thumbnail}});
  constexpr std::string_view blanks = "          ";  // the indentation of each depth
  const std::string_view itemPad = blanks.substr(0, 10);
  JsonOut out(stream);
  out << "{\n  \"LastError\": ";
  out.number(lastError) << ",\n  \"channels\": [";
  bool firstChannel = true;
  for (const clsRSSChannel& ch : rss.objColChannels) {
    out << (firstChannel ? "\n" : ",\n") << "    {\n      \"image\": {";
    firstChannel = false;
    writeMembers(out, ch.objImage, image, blanks.substr(0, 8));
    out << "\n      },\n      \"items\": [";
    bool firstItem = true;
    for (const clsRSSItem& it : ch.objColItems) {
      out << (firstItem ? "\n" : ",\n") << "        {\n" << itemPad << "\"enclosures\": ";
      writeEnclosures(out, it.enclosures, itemPad);
      out << ",\n" << itemPad << "\"firstSeen\": ";
      out.number(it.firstSeen) << ",\n" << itemPad << "\"intStatus\": ";
      out.number(it.intStatus) << ",\n" << itemPad << "\"starred\": ";
      out << (it.starred ? "true" : "false");
      firstItem = false;
      writeMembers(out, it, item, itemPad, false);
      out << "\n        }";
    }
    out << (firstItem ? "]" : "\n      ]");
    writeMembers(out, ch, channel, blanks.substr(0, 6), false);
    out << "\n    }";
  }
  out << (firstChannel ? "]" : "\n  ]") << "\n}\n";
  out.flush();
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
  clsRSS rss;
  Status status;
  // A file is read where it lies; what cannot be mapped is fetched, which
  // says why it cannot be read.
  std::optional<MappedFile> mapped = isFileUrl(options.address)
                                         ? MappedFile::open(pathFromFileUrl(options.address))
                                         : std::nullopt;
  if (mapped) {
    status = readFeed(mapped->bytes(), rss, options);
    mapped.reset();  // the model holds what is written
  } else {
    FetchedDocument fetched = fetchDocument(options.address, "", "");
    status = fetched.status ? readFeed(fetched.bytes, rss, options) : fetched.status;
    std::string().swap(fetched.bytes);
  }
  writeResult(out, status.resultCode(), rss);
  if (!status) err << describeFailure(status) << "\n";
  return status ? 0 : 1;
}

}  // namespace zp::cli
