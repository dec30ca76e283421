#include "feed/HtmlSanitizer.h"

#include <gumbo.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "feed/HtmlEscape.h"

namespace zp {
namespace {

enum class Treatment { Keep, KeepVoid, Unwrap, Drop };

// Elements not named here are unwrapped: their content is kept, the tag is not.
const std::unordered_map<std::string_view, Treatment>& elementTreatments() {
  static const auto table = [] {
    std::unordered_map<std::string_view, Treatment> t;
    for (std::string_view name :
         {"a",          "abbr",   "address",    "article", "aside",  "audio",  "b",      "bdi",
          "bdo",        "big",    "blockquote", "caption", "center", "cite",   "code",   "colgroup",
          "dd",         "del",    "details",    "dfn",     "div",    "dl",     "dt",     "em",
          "figcaption", "figure", "font",       "footer",  "h1",     "h2",     "h3",     "h4",
          "h5",         "h6",     "header",     "i",       "ins",    "kbd",    "li",     "mark",
          "ol",         "p",      "picture",    "pre",     "q",      "rp",     "rt",     "ruby",
          "s",          "samp",   "section",    "small",   "span",   "strike", "strong", "sub",
          "summary",    "sup",    "table",      "tbody",   "td",     "tfoot",  "th",     "thead",
          "time",       "tr",     "tt",         "u",       "ul",     "var",    "video"}) {
      t[name] = Treatment::Keep;
    }
    for (std::string_view name : {"br", "col", "hr", "img", "source", "track", "wbr"}) {
      t[name] = Treatment::KeepVoid;
    }
    for (std::string_view name :
         {"applet",   "area",   "base",     "basefont", "bgsound",  "button", "canvas",  "datalist",
          "dialog",   "embed",  "form",     "frame",    "frameset", "head",   "iframe",  "input",
          "keygen",   "link",   "map",      "math",     "menuitem", "meta",   "noembed", "noframes",
          "noscript", "object", "optgroup", "option",   "output",   "param",  "portal",  "script",
          "select",   "style",  "svg",      "template", "textarea", "title"}) {
      t[name] = Treatment::Drop;
    }
    return t;
  }();
  return table;
}

enum class AttributeKind { Text, LinkUrl, MediaUrl };

struct AttributeRule {
  AttributeKind kind;
  // Blank-separated element names; empty for every kept element.
  std::string_view elements;
};

const std::unordered_map<std::string_view, AttributeRule>& attributeRules() {
  using enum AttributeKind;
  static const std::unordered_map<std::string_view, AttributeRule> table = {
      {"title", {Text, ""}},
      {"lang", {Text, ""}},
      {"dir", {Text, ""}},
      {"class", {Text, ""}},
      {"href", {LinkUrl, "a"}},
      {"cite", {LinkUrl, "blockquote q del ins"}},
      {"src", {MediaUrl, "img audio video source track"}},
      {"poster", {MediaUrl, "video"}},
      {"alt", {Text, "img"}},
      {"width", {Text, "img video table td th col colgroup"}},
      {"height", {Text, "img video table td th tr"}},
      {"border", {Text, "img table"}},
      {"cellpadding", {Text, "table"}},
      {"cellspacing", {Text, "table"}},
      {"align",
       {Text,
        "caption col colgroup div h1 h2 h3 h4 h5 h6 hr img p table tbody td tfoot th thead tr"}},
      {"valign", {Text, "col colgroup tbody td tfoot th thead tr"}},
      {"colspan", {Text, "td th"}},
      {"rowspan", {Text, "td th"}},
      {"span", {Text, "col colgroup"}},
      {"scope", {Text, "th"}},
      {"datetime", {Text, "del ins time"}},
      {"start", {Text, "ol"}},
      {"reversed", {Text, "ol"}},
      {"type", {Text, "ol li source"}},
      {"value", {Text, "li"}},
      {"controls", {Text, "audio video"}},
      {"loop", {Text, "audio video"}},
      {"muted", {Text, "audio video"}},
      {"preload", {Text, "audio video"}},
      {"kind", {Text, "track"}},
      {"srclang", {Text, "track"}},
      {"label", {Text, "track"}},
      {"default", {Text, "track"}},
      {"open", {Text, "details"}},
      {"color", {Text, "font"}},
      {"face", {Text, "font"}},
      {"size", {Text, "font"}},
  };
  return table;
}

bool listContains(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    size_t end = list.find(' ');
    if (list.substr(0, end) == name) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

const AttributeRule* ruleFor(std::string_view element, std::string_view attribute) {
  const auto& rules = attributeRules();
  auto it = rules.find(attribute);
  if (it == rules.end()) return nullptr;
  const AttributeRule& rule = it->second;
  return rule.elements.empty() || listContains(rule.elements, element) ? &rule : nullptr;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isControlOrBlank(char c) {
  auto u = static_cast<unsigned char>(c);
  return u <= 0x20 || u == 0x7F;
}

// Browsers ignore leading and trailing blanks and controls and every tab and
// line break inside a URL, which is how "java\tscript:" still runs script.
// Removing every control character, not only those, leaves no way to hide a
// scheme from the check below while the browser still sees it.
std::string cleanUrl(std::string_view raw) {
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

// The scheme in lower case, as a browser reads it: a letter, then letters,
// digits, "+", "-" or ".", up to the first ":". Empty for a relative URL.
std::string schemeOf(std::string_view url) {
  if (url.empty() || !isAsciiAlpha(url.front())) return {};
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    if (!isAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
      return {};
    }
    scheme += asciiLower(c);
  }
  return {};
}

struct XmlFree {
  void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlString = std::unique_ptr<xmlChar, XmlFree>;

const xmlChar* xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// libxml2 refuses references with blanks or non-ASCII characters, which feeds
// use freely; percent-encode those, as a browser would, and leave every
// character that URI syntax allows (escapes included) as it is.
std::optional<std::string> uriEscaped(const std::string& s) {
  XmlString escaped(xmlURIEscapeStr(xml(s), reinterpret_cast<const xmlChar*>(";/?:@&=+$,#%[]")));
  if (!escaped) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(escaped.get()));
}

// base is the escaped base URL, nothing when it could not be escaped.
std::optional<std::string> resolve(const std::string& reference,
                                   const std::optional<std::string>& base) {
  auto ref = uriEscaped(reference);
  if (!ref || !base) return std::nullopt;
  XmlString built(xmlBuildURI(xml(*ref), xml(*base)));
  if (!built) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(built.get()));
}

std::optional<std::string> safeUrl(std::string_view raw, const std::optional<std::string>& base,
                                   AttributeKind kind) {
  std::string url = cleanUrl(raw);
  if (schemeOf(url).empty()) {
    auto resolved = resolve(url, base);
    if (!resolved) return std::nullopt;
    url = std::move(*resolved);
  }
  // Checked on the final text, which is what the browser will read.
  std::string scheme = schemeOf(url);
  bool allowed = scheme == "http" || scheme == "https" ||
                 (scheme == "mailto" && kind == AttributeKind::LinkUrl);
  if (!allowed) return std::nullopt;
  return url;
}

// The lower-case name of an HTML element; gumbo knows no tag enum for newer
// elements such as <picture>, whose name then comes from the source text.
std::string_view elementName(const GumboElement& element, std::string& scratch) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  scratch.assign(piece.data ? piece.data : "", piece.data ? piece.length : 0);
  for (char& c : scratch) c = asciiLower(c);
  return scratch;
}

bool requiresSource(std::string_view element) {
  return element == "img" || element == "source" || element == "track";
}

class Writer {
 public:
  Writer(std::string& out, std::string_view baseUrl)
      : out_(out), base_(uriEscaped(cleanUrl(baseUrl))) {}

  // Iterative, so deeply nested input cannot exhaust the call stack.
  void writeChildren(const GumboVector& roots) {
    struct Frame {
      const GumboVector* children;
      unsigned next;
      std::string_view endTag;  // empty for an unwrapped element
    };
    std::vector<Frame> stack{{&roots, 0, {}}};
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next == frame.children->length) {
        if (!frame.endTag.empty()) {
          out_ += "</";
          out_ += frame.endTag;
          out_ += '>';
        }
        stack.pop_back();
        continue;
      }
      const auto* node = static_cast<const GumboNode*>(frame.children->data[frame.next++]);
      switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
          appendEscapedHtml(out_, node->v.text.text);
          break;
        case GUMBO_NODE_ELEMENT:
          if (auto frameOf = element(node->v.element))
            stack.push_back({frameOf->first, 0, frameOf->second});
          break;
        default:  // comments, templates, the document
          break;
      }
    }
  }

 private:
  // Writes the start tag of a kept element and returns the children to visit
  // with the end tag to close them with; nothing for a dropped or void element.
  std::optional<std::pair<const GumboVector*, std::string_view>> element(const GumboElement& e) {
    // Foreign content (SVG, MathML) only ever arrives inside dropped elements,
    // but whatever the parser puts there is never safe to pass on.
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML) return std::nullopt;
    std::string_view name = elementName(e, scratch_);
    const auto& treatments = elementTreatments();
    auto found = treatments.find(name);
    Treatment treatment = found == treatments.end() ? Treatment::Unwrap : found->second;
    if (treatment == Treatment::Drop) return std::nullopt;
    if (treatment == Treatment::Unwrap) return std::pair{&e.children, std::string_view{}};
    name = found->first;  // outlives scratch_, which the children reuse

    size_t tagStart = out_.size();
    out_ += '<';
    out_ += name;
    bool hasSource = false;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      std::string_view attributeName = attribute->name;
      const AttributeRule* rule = ruleFor(name, attributeName);
      if (!rule) continue;
      std::optional<std::string> url;
      std::string_view value = attribute->value;
      if (rule->kind != AttributeKind::Text) {
        url = safeUrl(value, base_, rule->kind);
        if (!url) continue;
        value = *url;
        if (attributeName == "src") hasSource = true;
      }
      out_ += ' ';
      out_ += attributeName;
      out_ += "=\"";
      appendEscapedHtml(out_, value);
      out_ += '"';
    }
    if (requiresSource(name) && !hasSource) {
      out_.resize(tagStart);
      return std::nullopt;
    }
    out_ += '>';
    if (treatment == Treatment::KeepVoid) return std::nullopt;
    // The parser drops one line break right after <pre>; write it back when
    // the content starts with another, or the browser would drop that one.
    if (name == "pre" && e.children.length > 0) {
      const auto* first = static_cast<const GumboNode*>(e.children.data[0]);
      if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
          first->v.text.text[0] == '\n') {
        out_ += '\n';
      }
    }
    return std::pair{&e.children, name};
  }

  std::string& out_;
  std::optional<std::string> base_;  // escaped once for every URL of the fragment
  std::string scratch_;
};

GumboOptions parserOptions() {
  GumboOptions options = kGumboDefaultOptions;
  // Parsed as the content of the <div> that the news page puts it in.
  options.fragment_context = GUMBO_TAG_DIV;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  options.max_errors = 0;  // parse errors are of no use here; recording them costs
  return options;
}

}  // namespace

std::string sanitizeHtml(std::string_view html, std::string_view baseUrl) {
  static const GumboOptions options = parserOptions();
  auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
      gumbo_parse_with_options(&options, html.data(), html.size()), destroy);
  std::string out;
  if (!parsed || !parsed->document) return out;
  out.reserve(html.size());
  Writer(out, baseUrl).writeChildren(parsed->document->v.document.children);
  return out;
}

std::string safeLinkUrl(std::string_view url, std::string_view baseUrl) {
  return safeUrl(url, uriEscaped(cleanUrl(baseUrl)), AttributeKind::LinkUrl)
      .value_or(std::string());
}

}  // namespace zp
