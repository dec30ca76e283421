#include "feed/HtmlSanitizer.h"

#include <gumbo.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/UrlResolve.h"
#include "feed/HtmlEscape.h"
#include "feed/HtmlNesting.h"
#include "feed/HtmlText.h"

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

// The scheme in lower case: a letter, then letters, digits, "+", "-" or ".",
// up to the first ":". Empty for a relative URL.
std::string schemeOf(std::string_view url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!letter && (scheme.empty() || !other)) return {};
    scheme += asciiLower(c);
  }
  return {};
}

std::optional<std::string> safeUrl(std::string_view raw, std::string_view base,
                                   AttributeKind kind) {
  std::string url = resolveUrl(raw, base);
  // Checked on the final text, which is what the browser will read.
  std::string scheme = schemeOf(url);
  bool allowed = scheme == "http" || scheme == "https" ||
                 (scheme == "mailto" && kind == AttributeKind::LinkUrl);
  if (!allowed) return std::nullopt;
  return url;
}

// The lower-case name of an HTML element; gumbo knows no tag enum for newer
// elements such as <picture>, whose name then comes from the source text. The
// name ends where the parser ended it: gumbo_tag_from_original_text stops at
// any isspace() byte, so "<td\v…>", an unknown element, would come out a <td>.
std::string_view elementName(const GumboElement& element, std::string& scratch) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  std::string_view tag(element.original_tag.data ? element.original_tag.data : "",
                       element.original_tag.length);
  if (!tag.empty() && tag.front() == '<') tag.remove_prefix(1);
  scratch.assign(tag.substr(0, tag.find_first_of("\t\n\f\r />")));
  for (char& c : scratch) c = asciiLower(c);
  return scratch;
}

bool requiresSource(std::string_view element) {
  return element == "img" || element == "source" || element == "track";
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

bool isHeading(std::string_view name) {
  return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
}

// How the HTML parser treats the kept elements, as far as the start tag of one
// can close another that is open. Where a set decides when a look down the
// open elements stops, it holds only elements the parser surely stops at;
// where it decides what closes, it holds all that may: a doubt closes one
// element too many, which the output then says with an end tag of its own.

// Scope boundaries: the parser looks for an open <p> or <ruby> no further.
bool isScopeBoundary(std::string_view name) {
  return isOneOf(name, {"caption", "table", "td", "th"});
}

// Markers in the list of formatting elements: an <a> before one is out of reach.
bool isMarker(std::string_view name) { return isOneOf(name, {"caption", "td", "th"}); }

// Elements of the parser's "special" category, where its search for an open
// <li>, <dd> or <dt> to close stops; <address>, <div> and <p> do not stop it.
bool stopsListItemSearch(std::string_view name) {
  return isHeading(name) ||
         isOneOf(name,
                 {"article", "aside",   "blockquote", "caption", "center",   "colgroup",   "dd",
                  "details", "dir",     "dl",         "dt",      "fieldset", "figcaption", "figure",
                  "footer",  "header",  "hgroup",     "li",      "menu",     "nav",        "ol",
                  "pre",     "section", "summary",    "table",   "tbody",    "td",         "tfoot",
                  "th",      "thead",   "tr",         "ul"});
}

// Start tags that close an open <p> in scope.
bool closesParagraph(std::string_view name) {
  // <table> among them, as gumbo reads a fragment in standards mode.
  return isHeading(name) ||
         isOneOf(name,
                 {"address", "article", "aside",   "blockquote", "center", "dd",       "details",
                  "dialog",  "dir",     "div",     "dl",         "dt",     "fieldset", "figcaption",
                  "figure",  "footer",  "form",    "header",     "hgroup", "hr",       "li",
                  "listing", "main",    "menu",    "nav",        "ol",     "p",        "plaintext",
                  "pre",     "section", "summary", "table",      "ul",     "xmp"});
}

// Elements that the parser closes of itself where an end is implied.
bool hasImpliedEnd(std::string_view name) {
  return isOneOf(name, {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"});
}

// An element of the output that is open at the point being written, with what
// a start tag there would find below it: the index in the open elements of the
// nearest one of each kind that such a tag could close, -1 for none.
struct OpenElement {
  std::string_view name;
  unsigned serial;  // tells the element apart from a later one at the same depth
  int paragraph;    // <p> in scope
  int listItem;     // <li> within reach of a new <li>
  int definition;   // <dd> or <dt> within reach of a new <dd> or <dt>
  int anchor;       // <a> since the last marker
  int impliedRun;   // first of the run of elements with implied ends that ends here
  bool rubyInScope;
};

class Writer {
 public:
  Writer(std::string& out, std::string_view baseUrl) : out_(out), base_(baseUrl) {}

  // Iterative, so deeply nested input cannot exhaust the call stack.
  //
  // The tree is the parser's, less the elements dropped and unwrapped, and
  // its output must read back as the same tree. An unwrapped element can have
  // been what kept its content apart from the elements around it: in
  // <p><marquee><p>x the inner <p> lies in the outer one, which <p><p>x cannot
  // say. So before each start tag the open elements that the parser would
  // close on it are closed, with end tags; their content after that point
  // follows outside them. Nothing is opened again, so each tag is written at
  // most once and the output stays in proportion to the input.
  void writeChildren(const GumboVector& roots) {
    struct Frame {
      const GumboVector* children;
      unsigned next;
      unsigned serial;  // of the element written for this frame; 0 for none
    };
    std::vector<Frame> stack{{&roots, 0, 0}};
    while (!stack.empty()) {
      Frame& frame = stack.back();
      if (frame.next == frame.children->length) {
        // Still open unless a later start tag closed it.
        if (frame.serial != 0 && !open_.empty() && open_.back().serial == frame.serial) {
          closeTop();
        }
        stack.pop_back();
        continue;
      }
      const auto* node = static_cast<const GumboNode*>(frame.children->data[frame.next++]);
      switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
          text(node->v.text.text);
          break;
        case GUMBO_NODE_ELEMENT:
          if (auto visit = element(node->v.element))
            stack.push_back({visit->children, 0, visit->serial});
          break;
        default:  // comments, templates, the document
          break;
      }
    }
  }

 private:
  void text(std::string_view raw) {
    std::string clean = carriableText(raw);
    if (clean.empty()) return;
    // The parser drops one line break right after <pre>; write it back when
    // the content starts with another, or the browser would drop that one.
    if (out_.size() == preContentAt_ && clean.front() == '\n') out_ += '\n';
    appendEscapedHtml(out_, clean);
  }

  struct Visit {
    const GumboVector* children;
    unsigned serial;  // of the element opened for them; 0 when it was unwrapped
  };

  // Writes the start tag of a kept element and returns the children to visit;
  // nothing for a dropped or void element.
  std::optional<Visit> element(const GumboElement& e) {
    // Foreign content (SVG, MathML) only ever arrives inside dropped elements,
    // but whatever the parser puts there is never safe to pass on.
    if (e.tag_namespace != GUMBO_NAMESPACE_HTML) return std::nullopt;
    std::string_view name = elementName(e, scratch_);
    const auto& treatments = elementTreatments();
    auto found = treatments.find(name);
    Treatment treatment = found == treatments.end() ? Treatment::Unwrap : found->second;
    if (treatment == Treatment::Drop) return std::nullopt;
    if (treatment == Treatment::Unwrap) return Visit{&e.children, 0};
    name = found->first;  // outlives scratch_, which the children reuse

    std::string& tag = tag_;  // kept for its capacity
    tag.assign(1, '<');
    tag += name;
    bool hasSource = false;
    for (unsigned i = 0; i < e.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(e.attributes.data[i]);
      std::string_view attributeName = attribute->name;
      const AttributeRule* rule = ruleFor(name, attributeName);
      if (!rule) continue;
      std::string value;
      if (rule->kind == AttributeKind::Text) {
        value = carriableText(attribute->value);
      } else {
        auto url = safeUrl(attribute->value, base_, rule->kind);
        if (!url) continue;
        value = std::move(*url);
        if (attributeName == "src") hasSource = true;
      }
      tag += ' ';
      tag += attributeName;
      tag += "=\"";
      appendEscapedHtml(tag, value);
      tag += '"';
    }
    if (requiresSource(name) && !hasSource) return std::nullopt;
    tag += '>';

    for (size_t from = conflictStart(name); open_.size() > from;) closeTop();
    out_ += tag;
    if (treatment == Treatment::KeepVoid) return std::nullopt;
    push(name);
    if (name == "pre") preContentAt_ = out_.size();
    return Visit{&e.children, open_.back().serial};
  }

  // The index of the first open element that the start tag of name would
  // close, so that the new element would not end up inside it; the number of
  // open elements when it closes none.
  size_t conflictStart(std::string_view name) const {
    size_t start = open_.size();
    if (open_.empty()) return start;
    auto closes = [&](int index) {
      if (index >= 0) start = std::min(start, static_cast<size_t>(index));
    };
    const OpenElement& top = open_.back();
    if (closesParagraph(name)) closes(top.paragraph);
    if (name == "li") closes(top.listItem);
    if (name == "dd" || name == "dt") closes(top.definition);
    if (name == "a") closes(top.anchor);
    // A heading closes a heading that is the current element once <p> is closed.
    if (isHeading(name) && start > 0 && isHeading(open_[start - 1].name)) closes(start - 1);
    if ((name == "rt" || name == "rp") && top.rubyInScope) closes(top.impliedRun);
    return start;
  }

  void push(std::string_view name) {
    int index = static_cast<int>(open_.size());
    const OpenElement* below = open_.empty() ? nullptr : &open_.back();
    auto inherit = [&](bool found, bool stops, int OpenElement::*field) {
      return found ? index : stops || !below ? -1 : below->*field;
    };
    bool boundary = isScopeBoundary(name);
    bool stopsSearch = stopsListItemSearch(name);
    OpenElement e{name, ++serials_, 0, 0, 0, 0, -1, false};
    e.paragraph = inherit(name == "p", boundary, &OpenElement::paragraph);
    e.listItem = inherit(name == "li", stopsSearch, &OpenElement::listItem);
    e.definition = inherit(name == "dd" || name == "dt", stopsSearch, &OpenElement::definition);
    e.anchor = inherit(name == "a", isMarker(name), &OpenElement::anchor);
    if (hasImpliedEnd(name))
      e.impliedRun = below && below->impliedRun >= 0 ? below->impliedRun : index;
    e.rubyInScope = name == "ruby" || (!boundary && below && below->rubyInScope);
    open_.push_back(e);
  }

  void closeTop() {
    out_ += "</";
    out_ += open_.back().name;
    out_ += '>';
    open_.pop_back();
  }

  std::string& out_;
  std::string_view base_;
  std::string scratch_;
  std::string tag_;  // the start tag being built
  std::vector<OpenElement> open_;
  unsigned serials_ = 0;
  size_t preContentAt_ = std::string::npos;  // where the content of the last <pre> starts
};

GumboOptions parserOptions() {
  GumboOptions options = kGumboDefaultOptions;
  // Parsed as the content of the <div> that the news page puts it in.
  options.fragment_context = GUMBO_TAG_DIV;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  options.max_errors = 0;  // parse errors are of no use here; recording them costs
  return options;
}

std::string sanitizeParsed(std::string_view html, std::string_view baseUrl) {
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

}  // namespace

std::string sanitizeHtml(std::string_view html, std::string_view baseUrl) {
  if (nestsTooDeep(html)) return sanitizeParsed(withoutTags(html), baseUrl);
  std::string out = sanitizeParsed(html, baseUrl);
  // The parser may build deeper than the tags nest (it reopens formatting
  // elements), and what is written must read back as it is.
  if (nestsTooDeep(out)) return sanitizeParsed(withoutTags(html), baseUrl);
  return out;
}

std::string safeLinkUrl(std::string_view url, std::string_view baseUrl) {
  return safeUrl(url, baseUrl, AttributeKind::LinkUrl).value_or(std::string());
}

}  // namespace zp
