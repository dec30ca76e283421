/*
 * Writes markup from the start, text and end events of a reading. start writes a tag but leaves
 * its '>' pending, names_ keeps the names of the open elements, and the next event decides how
 * that tag is closed. take closes what is pending and hands over the text as valid UTF-8.
 */
#include "base/XmlMarkupWriter.h"

#include "base/TextEncoding.h"
#include "base/XmlSax.h"

namespace zp {
namespace {

constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

bool isVoidHtmlElement(std::string_view name) {
  static constexpr std::string_view kVoid[] = {"area",  "base",   "br",    "col",  "embed",
                                               "hr",    "img",    "input", "link", "meta",
                                               "param", "source", "track", "wbr"};
  for (std::string_view v : kVoid)
    if (v == name) return true;
  return false;
}

// Double quotes are escaped only in attribute values, which are always written between double
// quotes; apostrophes pass unchanged.
void appendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"' && attribute)
      out += "&quot;";
    else
      out += c;
  }
}

}  // namespace

void XmlMarkupWriter::clear() {
  out_.clear();
  names_.clear();
  startPending_ = false;
}

void XmlMarkupWriter::closePendingStart(bool empty) {
  if (!startPending_) return;
  startPending_ = false;
  // An element with no content gets its end tag at once, as "<p></p>", never "<p/>".
  out_ += empty ? "></" + names_.back() + '>' : ">";
}

void XmlMarkupWriter::start(const XmlStartTag& tag, int namespaceCount, const char** namespaces) {
  closePendingStart(false);
  std::string name;
  // Example: "h:p" in the XHTML namespace is written "p".
  if (!tag.prefix.empty() && tag.uri != kXhtmlNamespace) {
    name.append(tag.prefix).append(":");
  }
  name.append(tag.localName);
  out_ += '<';
  out_ += name;
  for (int i = 0; i < namespaceCount; ++i) {
    const char* prefix = namespaces[2 * i];
    std::string_view uri = namespaces[2 * i + 1] ? namespaces[2 * i + 1] : "";
    if (uri == kXhtmlNamespace) continue;  // the markup reads as HTML
    out_ += prefix ? std::string(" xmlns:") + prefix : std::string(" xmlns");
    out_ += "=\"";
    appendEscaped(out_, uri, true);
    out_ += '"';
  }
  for (const XmlAttribute& a : tag.attributes) {
    out_ += ' ';
    if (!a.prefix.empty()) out_.append(a.prefix).append(":");
    out_.append(a.localName).append("=\"");
    appendEscaped(out_, a.value, true);
    out_ += '"';
  }
  // The check uses the written name, so "x:br" outside XHTML is not void.
  if (isVoidHtmlElement(name)) {
    // What recovery puts inside one follows it, as HTML reads it; an end tag
    // would read as a second one.
    out_ += "/>";
    // The empty name tells end there is nothing left to close.
    name.clear();
  } else {
    startPending_ = true;
  }
  names_.push_back(std::move(name));
}

void XmlMarkupWriter::end() {
  if (names_.empty()) return;
  if (names_.back().empty()) {  // a void element, written whole
    names_.pop_back();
    return;
  }
  // A start still pending means no content came, and closePendingStart writes the end tag.
  const bool empty = startPending_;
  closePendingStart(true);
  if (!empty) out_ += "</" + names_.back() + '>';
  names_.pop_back();
}

void XmlMarkupWriter::text(std::string_view text) {
  closePendingStart(false);
  appendEscaped(out_, text, false);
}

std::string XmlMarkupWriter::take() {
  closePendingStart(false);
  names_.clear();
  std::string markup = std::move(out_);
  out_.clear();
  // Names may hold bytes libxml2's recovery never converted (XmlEventReader::onText).
  if (!isValidUtf8(markup)) return asValidUtf8(markup);
  return markup;
}

}  // namespace zp
