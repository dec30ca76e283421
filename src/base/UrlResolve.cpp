#include "base/UrlResolve.h"

#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <algorithm>
#include <memory>

namespace zp {
namespace {

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hexValue(char c) { return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Unreserved characters and sub-delimiters, with ":" and "@": the characters
// that never separate the parts of a path, query or fragment.
bool isPlainUriCharacter(char c) {
  static constexpr std::string_view kOthers = "-._~!$&'()*+,;=:@";
  return isAlpha(c) || isDigit(c) || (c != '\0' && kOthers.find(c) != std::string_view::npos);
}

// Every character RFC 3986 lets a URI reference carry as it is, "%" aside.
bool isUriCharacter(char c) {
  static constexpr std::string_view kDelimiters = "/?#[]";
  return isPlainUriCharacter(c) || (c != '\0' && kDelimiters.find(c) != std::string_view::npos);
}

bool isControlOrBlank(char c) {
  auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

std::string withoutControls(std::string_view raw) {
  while (!raw.empty() && isControlOrBlank(raw.front())) raw.remove_prefix(1);
  while (!raw.empty() && isControlOrBlank(raw.back())) raw.remove_suffix(1);
  std::string out;
  out.reserve(raw.size());
  for (char c : raw) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) out += c;
  }
  return out;
}

// The length of the scheme with its ":" at the start of url; 0 for none.
size_t schemeLength(std::string_view url) {
  if (url.empty() || !isAlpha(url[0])) return 0;
  for (size_t i = 1; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') return i + 1;
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

void appendHexByte(std::string& out, char lead, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += lead;
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

bool escapeAt(std::string_view s, size_t i) {
  return i + 2 < s.size() && isHex(s[i + 1]) && isHex(s[i + 2]);
}

// libxml2 decodes the escapes of the host, path and fragment while parsing and
// writes the host back decoded, raw bytes and all. So it gets text without a
// single "%": each escape "%XX" goes in as "~XX", a literal "~" as "~7E", and
// each character a URI cannot carry as "~" with its byte in hexadecimal. "~"
// is unreserved, so libxml2 carries it through every part untouched.
std::string shielded(std::string_view url) {
  size_t hostStart = schemeLength(url);
  size_t hostEnd = hostStart;
  if (url.substr(hostStart, 2) == "//") {
    hostStart += 2;
    hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
  }
  std::string out;
  out.reserve(url.size() + url.size() / 4);
  bool inFragment = false;
  for (size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (c == '%' && escapeAt(url, i)) {
      out += '~';
      out.append(url, i + 1, 2);
      i += 2;
      continue;
    }
    bool keep = isUriCharacter(c) && c != '~';
    if ((c == '[' || c == ']') && (i < hostStart || i >= hostEnd)) keep = false;
    if (c == '#') {
      keep = !inFragment;
      inFragment = true;
    }
    if (keep) {
      out += c;
    } else {
      appendHexByte(out, '~', static_cast<unsigned char>(c));
    }
  }
  return out;
}

// Back from libxml2's output: "~XX" is an escape of the input again (and
// "~7E" a "~"); "%XX" is an escape libxml2 made of a character the input had
// as it is (":" in a path), which may stand as it is where it now is.
std::string unshielded(std::string_view built) {
  std::string out;
  out.reserve(built.size());
  for (size_t i = 0; i < built.size(); ++i) {
    char c = built[i];
    if ((c == '~' || c == '%') && escapeAt(built, i)) {
      auto byte = static_cast<unsigned char>(hexValue(built[i + 1]) * 16 + hexValue(built[i + 2]));
      if (byte == '~' || (c == '%' && isPlainUriCharacter(static_cast<char>(byte)))) {
        out += static_cast<char>(byte);
      } else {
        out += '%';
        out.append(built, i + 1, 2);
      }
      i += 2;
    } else if (isUriCharacter(c)) {
      out += c;
    } else {
      // Nothing libxml2 should produce; escaped all the same.
      appendHexByte(out, '%', static_cast<unsigned char>(c));
    }
  }
  return out;
}

struct XmlFree {
  void operator()(xmlChar* p) const { xmlFree(p); }
};

const xmlChar* xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// One resolution through libxml2; "" when it fails or gives no scheme.
std::string resolvedOnce(std::string_view reference, std::string_view base) {
  std::string ref = shielded(withoutControls(reference));
  std::string against = shielded(withoutControls(base));
  std::unique_ptr<xmlChar, XmlFree> built(xmlBuildURI(xml(ref), xml(against)));
  if (!built) return {};
  std::string result = unshielded(reinterpret_cast<const char*>(built.get()));
  if (schemeLength(result) == 0) return {};
  return result;
}

}  // namespace

namespace {

// True for an absolute http or https address that resolution would give back
// unchanged: printable ASCII that URIs allow as it is, no escapes, no dot
// segments, no IPv6 host. Most links in feeds are such, and resolving costs.
bool isPlainHttpAddress(std::string_view s) {
  std::size_t start = s.starts_with("http://") ? 7 : s.starts_with("https://") ? 8 : 0;
  if (start == 0 || s.size() == start || s[start] == '/' || s[start] == '@') return false;
  static constexpr std::string_view kAllowed =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#@!$&'()*+,;=";
  if (s.find_first_not_of(kAllowed) != std::string_view::npos) return false;
  std::size_t fragment = s.find('#');
  if (fragment != std::string_view::npos && s.find('#', fragment + 1) != std::string_view::npos)
    return false;
  std::string_view path = s.substr(0, std::min(s.find_first_of("?#"), s.size()));
  std::size_t authorityEnd = path.find('/', start);
  if (authorityEnd == std::string_view::npos) return false;  // "http://h" gains a "/"
  std::string_view authority = path.substr(start, authorityEnd - start);
  if (authority.find('@') != std::string_view::npos || authority.back() == ':') return false;
  std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos &&
      authority.substr(colon + 1).find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  path = path.substr(authorityEnd);
  return path.find("/./") == std::string_view::npos &&
         path.find("/../") == std::string_view::npos && !path.ends_with("/.") &&
         !path.ends_with("/..") && path.find("//") == std::string_view::npos;
}

}  // namespace

std::string resolveUrl(std::string_view reference, std::string_view base) {
  if (isPlainHttpAddress(reference)) return std::string(reference);
  std::string result = resolvedOnce(reference, base);
  // libxml2 writes some degenerate addresses in a form it cannot read back
  // (an empty user and host become "//@@"); such a result is refused rather
  // than left to change when read again.
  if (!result.empty() && resolvedOnce(result, "") != result) return {};
  return result;
}

std::string hostOf(std::string_view address) {
  const std::string text = withoutControls(address);
  std::unique_ptr<xmlURI, decltype(&xmlFreeURI)> uri(xmlParseURI(text.c_str()), &xmlFreeURI);
  if (!uri || !uri->server) return {};
  std::string host = uri->server;
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

}  // namespace zp
