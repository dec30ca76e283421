#include "base/XmlSax.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>

#include "base/TextEncoding.h"
#include "base/XmlDocument.h"
#include "base/XmlLimits.h"

namespace zp {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
// Never XML_PARSE_NOENT, DTDLOAD, DTDATTR, DTDVALID or HUGE.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

std::string_view view(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

}  // namespace

XmlEventHandler::~XmlEventHandler() = default;

bool XmlReadResult::tooDeep() const {
  // libxml2 has no code of its own for it.
  return !wellFormed && errorCode == XML_ERR_INTERNAL_ERROR &&
         errorMessage.starts_with("Excessive depth");
}

bool XmlReadResult::encodingError() const {
  switch (errorCode) {
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_I18N_CONV_FAILED:
      return !wellFormed;
    default:
      return false;
  }
}

const XmlAttribute* XmlStartTag::attribute(std::string_view name, std::string_view nsUri) const {
  for (const XmlAttribute& a : attributes)
    if (a.localName == name && a.uri == nsUri) return &a;
  return nullptr;
}

std::string_view XmlStartTag::attributeValue(std::string_view name, std::string_view nsUri) const {
  const XmlAttribute* a = attribute(name, nsUri);
  return a ? std::string_view(a->value) : std::string_view();
}

// The trampolines between libxml2 and the reader. No exception may cross
// libxml2's C frames: one is kept and the parser stopped.
struct XmlEventReader::Callbacks {
  XmlEventReader* reader;
  xmlParserCtxtPtr ctxt;
  std::exception_ptr error;
  // What getEntity hands to libxml2: text of the predefined kind, which the
  // parser passes on as characters without parsing or checking it again.
  xmlEntity text{};
  // In attribute values the parser copies only the first byte of such text,
  // so there the reference is kept as "&name;" and resolved afterwards.
  xmlEntity placeholder{};
  std::string name;

  static Callbacks& of(void* ctx) { return *static_cast<Callbacks*>(ctx); }

  template <class F>
  void guarded(F&& f) {
    if (error) return;
    try {
      f();
    } catch (...) {
      error = std::current_exception();
      xmlStopParser(ctxt);
    }
  }

  static void startElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                             const xmlChar* uri, int nbNamespaces, const xmlChar** namespaces,
                             int nbAttributes, int, const xmlChar** attributes) {
    Callbacks& self = of(ctx);
    self.guarded([&] {
      XmlStartTag tag;
      tag.localName = view(localname);
      tag.prefix = view(prefix);
      tag.uri = view(uri);
      tag.attributes.reserve(static_cast<size_t>(nbAttributes));
      for (int i = 0; i < nbAttributes; ++i) {
        const xmlChar** a = attributes + 5 * i;
        std::string_view raw(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3]));
        std::string value = self.reader->decodeAttribute(raw);
        if (!isValidUtf8(value)) value = asValidUtf8(value);  // see onText
        if (self.reader->options_.windows1252Controls && hasC1Controls(value))
          value = c1ControlsAsWindows1252(value);
        tag.attributes.push_back({view(a[0]), view(a[1]), view(a[2]), std::move(value)});
      }
      self.reader->onStart(tag, nbNamespaces, reinterpret_cast<const char**>(namespaces));
    });
  }

  static void endElementNs(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    Callbacks& self = of(ctx);
    self.guarded([&] { self.reader->onEnd(); });
  }

  static void characters(void* ctx, const xmlChar* ch, int len) {
    Callbacks& self = of(ctx);
    self.guarded([&] {
      self.reader->onText(
          std::string_view(reinterpret_cast<const char*>(ch), static_cast<size_t>(len)));
    });
  }

  static void entityDecl(void* ctx, const xmlChar* name, int type, const xmlChar*, const xmlChar*,
                         xmlChar* content) {
    Callbacks& self = of(ctx);
    if (type != XML_INTERNAL_GENERAL_ENTITY || !name) return;  // external ones are never read
    self.guarded([&] { self.reader->entities_.declare(view(name), view(content)); });
  }

  static xmlEntityPtr getEntity(void* ctx, const xmlChar* name) {
    Callbacks& self = of(ctx);
    // Inside the DTD the parser only asks after a declaration, to attach the
    // raw value: nothing needs expanding there.
    if (self.ctxt->inSubset != 0) return nullptr;
    xmlEntityPtr found = nullptr;
    self.guarded([&] {
      const std::string* value = self.reader->expandReference(view(name));
      if (!value) return;
      self.name.assign(view(name));
      xmlEntity& e =
          self.ctxt->instate == XML_PARSER_ATTRIBUTE_VALUE ? self.placeholder : self.text;
      e.name = reinterpret_cast<const xmlChar*>(self.name.c_str());
      e.content = reinterpret_cast<xmlChar*>(
          const_cast<char*>(&e == &self.placeholder ? "" : value->c_str()));
      e.length = &e == &self.placeholder ? 0 : static_cast<int>(value->size());
      found = &e;
    });
    return found;
  }

  static void structuredError(void* ctx, xmlErrorPtr error) {
    Callbacks& self = of(ctx);
    if (!error || error->level < XML_ERR_ERROR) return;
    XmlReadResult& result = self.reader->result_;
    if (!result.wellFormed) return;  // the first error is the one that counts
    result.wellFormed = false;
    result.errorLine = error->line;
    result.errorCode = error->code;
    try {
      result.errorMessage = trimBlanks(error->message ? error->message : "");
    } catch (...) {
    }
  }
};

XmlEventReader::XmlEventReader(XmlEventHandler& handler, const XmlReadOptions& options)
    : handler_(handler), options_(options), entities_(options.entityBudget) {
  XmlDocument::prepareLibrary();
}

XmlEventReader::~XmlEventReader() = default;

XmlReadResult XmlEventReader::read(std::string_view bytes) {
  result_ = {};
  frames_.clear();
  entities_ = XmlEntities(options_.entityBudget);
  captureDepth_ = 0;
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    result_.wellFormed = false;
    result_.errorMessage = "document too large";
    return result_;
  }
  if (hasElementWithMoreAttributes(bytes)) {
    result_.wellFormed = false;
    result_.tooManyAttributes = true;
    return result_;
  }
  struct CtxtFree {
    void operator()(xmlParserCtxtPtr c) const {
      c->sax = nullptr;  // ours lives on the stack
      if (c->myDoc) xmlFreeDoc(c->myDoc);
      xmlFreeParserCtxt(c);
    }
  };
  // libxml2 takes the bytes a piece at a time, as it reads a file: a memory
  // context would first copy the whole document, and convert the whole of a
  // document that is not UTF-8 into a second copy.
  struct Source {
    std::string_view bytes;
    std::size_t at = 0;
    static int read(void* ctx, char* buffer, int len) {
      Source& source = *static_cast<Source*>(ctx);
      const std::size_t n =
          std::min(static_cast<std::size_t>(std::max(len, 0)), source.bytes.size() - source.at);
      std::memcpy(buffer, source.bytes.data() + source.at, n);
      source.at += n;
      return static_cast<int>(n);
    }
    static int close(void*) { return 0; }
  } source{bytes};
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlCreateIOParserCtxt(
      nullptr, nullptr, Source::read, Source::close, &source, XML_CHAR_ENCODING_NONE));
  if (!ctxt) throw std::bad_alloc();

  Callbacks callbacks{};
  callbacks.reader = this;
  callbacks.ctxt = ctxt.get();
  callbacks.text.type = XML_ENTITY_DECL;
  callbacks.text.etype = XML_INTERNAL_PREDEFINED_ENTITY;
  callbacks.placeholder.type = XML_ENTITY_DECL;
  callbacks.placeholder.etype = XML_INTERNAL_GENERAL_ENTITY;
  callbacks.placeholder.checked = 2;  // "checked, no '<'": the parser keeps "&name;"

  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = Callbacks::startElementNs;
  sax.endElementNs = Callbacks::endElementNs;
  sax.characters = Callbacks::characters;
  sax.ignorableWhitespace = Callbacks::characters;
  sax.cdataBlock = Callbacks::characters;
  sax.entityDecl = Callbacks::entityDecl;
  sax.getEntity = Callbacks::getEntity;
  sax.serror = Callbacks::structuredError;

  xmlFree(ctxt->sax);
  ctxt->sax = &sax;
  ctxt->userData = &callbacks;
  // With an encoding of our own the declaration no longer counts, not even
  // when it names one libxml2 has no converter for.
  xmlCtxtUseOptions(ctxt.get(), kParseOptions | (options_.recover ? XML_PARSE_RECOVER : 0) |
                                    (options_.encoding ? XML_PARSE_IGNORE_ENC : 0));
  if (options_.encoding) {
    // As xmlReadMemory does with an encoding.
    if (ctxt->encoding) xmlFree(const_cast<xmlChar*>(ctxt->encoding));
    ctxt->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(options_.encoding));
    if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(options_.encoding))
      xmlSwitchToEncoding(ctxt.get(), handler);
  }
  context_ = ctxt.get();
  xmlParseDocument(ctxt.get());
  context_ = nullptr;
  if (!ctxt->wellFormed && result_.wellFormed) {
    result_.wellFormed = false;
    result_.errorLine = ctxt->input ? ctxt->input->line : 0;
  }
  ctxt.reset();
  if (callbacks.error) std::rethrow_exception(callbacks.error);
  return result_;
}

std::string_view XmlEventReader::language() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->hasLang) return it->lang;
  return {};
}

std::vector<std::string_view> XmlEventReader::baseChain() const {
  std::vector<std::string_view> chain;
  for (const Frame& f : frames_)
    if (f.hasBase) chain.push_back(f.base);
  return chain;
}

std::string XmlEventReader::takeCapturedMarkup() { return captured_.take(); }

void XmlEventReader::captureInnerMarkup() {
  if (captureDepth_ > 0 || frames_.empty()) return;
  frames_.back().captureRoot = true;
  captureDepth_ = 1;
  captured_.clear();
}

void XmlEventReader::onStart(const XmlStartTag& tag, int namespaceCount, const char** namespaces) {
  if (captureDepth_ > 0) {
    ++captureDepth_;
    captured_.start(tag, namespaceCount, namespaces);
    return;
  }
  Frame frame;
  for (const XmlAttribute& a : tag.attributes) {
    if (a.uri != kXmlNamespace) continue;
    if (a.localName == "lang") {
      frame.lang = a.value;
      frame.hasLang = true;
    } else if (a.localName == "base") {
      frame.base = a.value;
      frame.hasBase = true;
    }
  }
  frames_.push_back(std::move(frame));
  handler_.startElement(tag, *this);
}

void XmlEventReader::onEnd() {
  if (captureDepth_ > 1) {
    --captureDepth_;
    captured_.end();
    return;
  }
  if (captureDepth_ == 1) captureDepth_ = 0;
  handler_.endElement(*this);
  if (!frames_.empty()) frames_.pop_back();
}

void XmlEventReader::onText(std::string_view text) {
  // In recovery, once the declaration is broken, libxml2 may pass on bytes it
  // never converted; the handlers are promised UTF-8.
  std::string repaired;
  if (!isValidUtf8(text)) {
    repaired = asValidUtf8(text);
    text = repaired;
  }
  if (options_.windows1252Controls && hasC1Controls(text)) {
    repaired = c1ControlsAsWindows1252(text);
    text = repaired;
  }
  if (captureDepth_ > 0) {
    captured_.text(text);
    return;
  }
  handler_.characters(text);
}

const std::string* XmlEventReader::expandReference(std::string_view name) {
  if (const std::string* declared = entities_.expand(name)) return declared;
  if (options_.htmlEntities) {
    std::string zeroTerminated(name);
    if (const htmlEntityDesc* e =
            htmlEntityLookup(reinterpret_cast<const xmlChar*>(zeroTerminated.c_str()))) {
      expansion_.clear();
      appendUtf8(expansion_, e->value);
      return &expansion_;
    }
  }
  return nullptr;
}

// libxml2 leaves "&#38;" for an ampersand and "&name;" for the references it
// did not resolve in an attribute value; everything else is resolved already.
std::string XmlEventReader::decodeAttribute(std::string_view raw) {
  if (raw.find('&') == std::string_view::npos) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  std::size_t i = 0;
  while (i < raw.size()) {
    std::size_t amp = raw.find('&', i);
    out.append(raw.substr(i, amp == std::string_view::npos ? std::string_view::npos : amp - i));
    if (amp == std::string_view::npos) break;
    std::size_t semicolon = raw.find(';', amp);
    if (semicolon == std::string_view::npos) {
      out.append(raw.substr(amp));
      break;
    }
    std::string_view ref = raw.substr(amp + 1, semicolon - amp - 1);
    i = semicolon + 1;
    if (ref == "#38") {
      out += '&';
    } else if (const std::string* value = expandReference(ref)) {
      out += *value;
    } else {
      out.append(raw.substr(amp, semicolon + 1 - amp));
    }
  }
  return out;
}

}  // namespace zp
