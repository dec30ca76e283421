#pragma once
// Streaming reading of XML documents on libxml2's SAX2 interface: one pass,
// no document tree. The feed readers are built on it.
//
// The same safety as XmlDocument: no network, no DTD or external entity is
// ever loaded, and entities are never substituted by libxml2 itself. Internal
// entities that a document declares are expanded here, within a budget for
// the whole document, so an entity bomb cannot exhaust memory.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/XmlEntities.h"
#include "base/XmlMarkupWriter.h"

namespace zp {

// One attribute of a start tag; the value with every reference resolved.
struct XmlAttribute {
  std::string_view localName;
  std::string_view prefix;
  std::string_view uri;
  std::string value;
};

// A start tag as the handler sees it. The views are valid during the call.
struct XmlStartTag {
  std::string_view localName;
  std::string_view prefix;  // empty without one
  std::string_view uri;     // the namespace URI, empty when none is in scope
  std::vector<XmlAttribute> attributes;

  // The attribute of that local name and namespace URI (empty: none), or nullptr.
  const XmlAttribute* attribute(std::string_view name, std::string_view nsUri = {}) const;
  // Its value, or "" when absent.
  std::string_view attributeValue(std::string_view name, std::string_view nsUri = {}) const;
};

class XmlEventReader;

// Receives the events of one document, in document order.
class XmlEventHandler {
 public:
  virtual ~XmlEventHandler();
  virtual void startElement(const XmlStartTag& tag, XmlEventReader& reader) = 0;
  // The element opened last has ended.
  virtual void endElement(XmlEventReader& reader) = 0;
  // Character data, CDATA sections and resolved references, in UTF-8; one
  // run of text may come in several calls.
  virtual void characters(std::string_view text) = 0;
};

struct XmlReadOptions {
  // Goes on after well-formedness errors, delivering what libxml2 recovers.
  bool recover = false;
  // Knows the HTML 4 named entities (&nbsp;, &eacute;, ...) as their
  // characters, as feeds use them without declaring them.
  bool htmlEntities = false;
  // Bytes that the expansion of declared entities may add in the whole document.
  std::size_t entityBudget = 4 * 1024 * 1024;
  // Reads the C1 controls U+0080-U+009F, in text and attribute values, as the
  // windows-1252 characters they stand for there (curly quotes, dashes, the
  // euro sign), as HTML reads references to them: what a feed encoded twice
  // or referred to by number ("&#146;") meant.
  bool windows1252Controls = false;
  // Overrides the encoding the document declares (e.g. "UTF-8" for text that
  // was transcoded before); nullptr keeps the declaration.
  const char* encoding = nullptr;
};

struct XmlReadResult {
  bool wellFormed = true;
  int errorLine = 0;  // of the first error, when not well-formed
  int errorCode = 0;  // libxml2's xmlParserErrors code of that error
  std::string errorMessage;
  // Refused unread: an element has more attributes than kMaxAttributesPerElement.
  bool tooManyAttributes = false;
  // True when the first error was about the document's encoding.
  bool encodingError() const;
  // True when reading stopped at an element nested past kMaxElementDepth.
  bool tooDeep() const;
};

// Reads one document, calling the handler for each event. An exception from
// the handler stops the reading and is rethrown once libxml2 has been left.
class XmlEventReader {
 public:
  XmlEventReader(XmlEventHandler& handler, const XmlReadOptions& options);
  ~XmlEventReader();
  XmlEventReader(const XmlEventReader&) = delete;
  XmlEventReader& operator=(const XmlEventReader&) = delete;

  XmlReadResult read(std::string_view bytes);

  // Depth of the element being reported (the root element is 1).
  int depth() const { return static_cast<int>(frames_.size()); }
  // The xml:lang and xml:base in effect for the current element, as written
  // on the nearest element that carries them (xml:base values are given in
  // order from the outermost: a caller resolves them one after another).
  std::string_view language() const;
  std::vector<std::string_view> baseChain() const;

  // Called from startElement: instead of reporting what the current element
  // contains, keep it as markup and hand it over at its end, written so that
  // it reads as HTML (XmlMarkupWriter.h).
  void captureInnerMarkup();
  // In endElement of a capturing element: what it contained.
  std::string takeCapturedMarkup();

  // Internal: the libxml2 callbacks.
  struct Callbacks;

 private:
  struct Frame {
    std::string lang;  // empty: inherited
    std::string base;  // empty: none on this element
    bool hasLang = false;
    bool hasBase = false;
    bool captureRoot = false;
  };

  void onStart(const XmlStartTag& tag, int namespaceCount, const char** namespaces);
  void onEnd();
  void onText(std::string_view text);
  std::string decodeAttribute(std::string_view raw);
  // The text an entity reference stands for, or nullptr when it is unknown.
  const std::string* expandReference(std::string_view name);

  XmlEventHandler& handler_;
  XmlReadOptions options_;
  void* context_ = nullptr;  // the libxml2 parser context while reading
  std::vector<Frame> frames_;
  XmlEntities entities_;   // the internal entities the document declares
  std::string expansion_;  // an HTML entity's text, while libxml2 reads it
  int captureDepth_ = 0;   // > 0 while inside a capturing element
  XmlMarkupWriter captured_;
  XmlReadResult result_;
};

}  // namespace zp
