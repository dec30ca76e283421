#include "feed/FetchedFeedText.h"

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/entities.h>

#include <cctype>

#include "base/TextEncoding.h"

namespace zp {
namespace {

// The labels that WHATWG reads as windows-1252.
bool isWindows1252Label(std::string_view label) {
  static constexpr std::string_view kLabels[] = {
      "ANSI_X3.4-1968", "ASCII",           "CP1252",     "CP819",     "CSISOLATIN1",
      "IBM819",         "ISO-8859-1",      "ISO-IR-100", "ISO8859-1", "ISO88591",
      "ISO_8859-1",     "ISO_8859-1:1987", "L1",         "LATIN1",    "US-ASCII",
      "WINDOWS-1252",   "X-CP1252"};
  std::string upper = upperCase(label);
  for (std::string_view l : kLabels)
    if (upper == l) return true;
  return false;
}

// The encoding named by the XML declaration, "" when there is none.
std::string_view declaredEncoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return {};
  std::string_view decl = bytes.substr(0, bytes.find("?>"));
  std::size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  std::size_t open = decl.find_first_of("\"'", at);
  if (open == std::string_view::npos) return {};
  std::size_t close = decl.find(decl[open], open + 1);
  if (close == std::string_view::npos) return {};
  return trimBlanks(decl.substr(open + 1, close - open - 1));
}

// True when libxml2 has a converter for the label; with none it would pass
// the bytes on unconverted, whatever they are.
bool hasConverter(std::string_view label) {
  xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(std::string(label).c_str());
  if (!handler) return false;
  xmlCharEncCloseFunc(handler);
  return true;
}

bool isNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':' || c >= 0x80;
}

// The length of the character reference at text[at] ("&#...;"), 0 when none.
std::size_t characterReferenceLength(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  if (i >= text.size() || text[i] != '#') return 0;
  ++i;
  bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  std::size_t digits = i;
  while (i < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[i]))
                                 : std::isdigit(static_cast<unsigned char>(text[i]))))
    ++i;
  return i > digits && i < text.size() && text[i] == ';' ? i + 1 - at : 0;
}

// The code point of a named reference that needs no declaration: XML's five
// and HTML 4's; 0 for any other name.
unsigned int knownEntity(const std::string& name) {
  auto xname = reinterpret_cast<const xmlChar*>(name.c_str());
  if (const xmlEntity* e = xmlGetPredefinedEntity(xname))
    return static_cast<unsigned char>(e->content[0]);
  const htmlEntityDesc* html = htmlEntityLookup(xname);
  return html ? html->value : 0;
}

// Every reference written as a character reference and every "&" that
// begins none as "&#38;", outside comments, CDATA sections and processing
// instructions. Names a document declares itself are left to the reader.
std::string normalizeReferences(std::string_view text) {
  const bool declaresEntities = text.find("<!ENTITY") != std::string_view::npos;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t copied = 0;
  std::size_t i = 0;
  auto replace = [&](std::size_t from, std::size_t length, std::string_view with) {
    out.append(text.substr(copied, from - copied));
    out.append(with);
    copied = from + length;
  };
  while (i < text.size()) {
    std::size_t next = text.find_first_of("&<", i);
    if (next == std::string_view::npos) break;
    i = next;
    if (text[i] == '<') {
      std::string_view rest = text.substr(i);
      std::string_view end = rest.starts_with("<![CDATA[") ? "]]>"
                             : rest.starts_with("<!--")    ? "-->"
                             : rest.starts_with("<?")      ? "?>"
                                                           : "";
      std::size_t at = end.empty() ? i : text.find(end, i + 2);
      i = end.empty() ? i + 1 : at == std::string_view::npos ? text.size() : at + end.size();
      continue;
    }
    if (std::size_t length = characterReferenceLength(text, i)) {
      // XML knows only "&#x": libxml2's recovery would leave "X41;" of "&#X41;".
      if (text[i + 2] == 'X') replace(i + 2, 1, "x");
      i += length;
      continue;
    }
    std::size_t nameEnd = i + 1;
    while (nameEnd < text.size() && isNameChar(static_cast<unsigned char>(text[nameEnd])))
      ++nameEnd;
    bool named = nameEnd > i + 1 && nameEnd < text.size() && text[nameEnd] == ';';
    if (named && declaresEntities) {
      i = nameEnd + 1;  // perhaps one of its own
      continue;
    }
    unsigned int cp = named ? knownEntity(std::string(text.substr(i + 1, nameEnd - i - 1))) : 0;
    if (cp != 0) {
      replace(i, nameEnd + 1 - i, "&#" + std::to_string(cp) + ";");
      i = nameEnd + 1;
    } else {
      replace(i, 1, "&#38;");
      ++i;
    }
  }
  out.append(text.substr(copied));
  return out;
}

// UTF-16 or UTF-32 without a byte order mark, told by how the first "<" is
// written (as XML's autodetection tells it): libxml2 reads those itself, and
// no byte-wise repair here may touch them.
bool isWideWithoutMark(std::string_view bytes) {
  using namespace std::string_view_literals;
  return bytes.starts_with("<\0"sv) || bytes.starts_with("\0<"sv) || bytes.starts_with("\0\0"sv);
}

bool hasUnicodeByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFE\xFF") ||
         bytes.starts_with("\xFF\xFE");
}

}  // namespace

std::optional<FetchedFeedText> prepareFetchedFeed(std::string_view bytes, bool forceWindows1252,
                                                  bool normalize) {
  std::optional<FetchedFeedText> prepared;
  if (isWideWithoutMark(bytes)) return prepared;
  const bool unicodeMark = hasUnicodeByteOrderMark(bytes);
  if (!unicodeMark) {
    std::string_view declared = declaredEncoding(bytes);
    bool utf8 = declared.empty() || upperCase(declared) == "UTF-8" || upperCase(declared) == "UTF8";
    const bool windows1252 = isWindows1252Label(declared);
    // A label nobody knows is read as if there were none.
    const bool unknown = !utf8 && !windows1252 && !hasConverter(declared);
    if (forceWindows1252 || windows1252 || ((utf8 || unknown) && !isValidUtf8(bytes)))
      prepared = FetchedFeedText{windows1252ToUtf8(bytes), true};
    else if (unknown)
      prepared = FetchedFeedText{std::string(bytes), true};
  }
  // Only where the reader sees the bytes as ASCII-based text.
  if (normalize && (prepared || !unicodeMark || bytes.starts_with("\xEF\xBB\xBF"))) {
    // libxml2's recovery drops a CDATA section at the first control XML
    // forbids, with the text before it.
    std::string text = normalizeReferences(
        withoutControlCharacters(prepared ? std::string_view(prepared->text) : bytes));
    bool transcoded = prepared && prepared->transcoded;
    prepared = FetchedFeedText{std::move(text), transcoded};
  }
  return prepared;
}

}  // namespace zp
