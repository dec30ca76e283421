#include "base/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>

#include <iterator>
#include <mutex>

#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "base/XmlEntities.h"
#include "base/XmlLimits.h"

namespace zp {
namespace {

// The most text one text() call may produce by expanding entity references;
// plain character data is never cut. Keeps an entity bomb harmless.
constexpr size_t kEntityExpansionBudget = 4 * 1024 * 1024;
// Nested entity references deeper than this add nothing, so recursion through entities stops after
// 16 levels.
constexpr int kMaxEntityDepth = 16;

// Gives libxml2 no input for any external entity or external DTD a document names.
xmlParserInputPtr refuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
  return nullptr;
}

// Drops libxml2's generic error messages; parse reports failure through status_, from the
// context's wellFormed flag and last error line.
void silenceErrors(void*, const char*, ...) {}

// Runs once per process, whichever of the constructor or prepareLibrary comes first; the depth
// limit, loader and error handler then apply to every later libxml2 parse in the process.
void installSafeGlobals() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlParserMaxDepth = kMaxElementDepth;
    xmlSetExternalEntityLoader(refuseExternalEntity);
    xmlSetGenericErrorFunc(nullptr, silenceErrors);
  });
}

// Never XML_PARSE_NOENT, DTDLOAD, DTDATTR, DTDVALID or HUGE.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Gathers a subtree's text in document order into out; expanded counts only bytes that came from
// entity content, so the budget limits expansion but never plain character data.
struct TextCollector {
  std::string out;
  size_t expanded = 0;

  void node(xmlNodePtr n, int entityDepth) {
    switch (n->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        if (n->content) append(reinterpret_cast<const char*>(n->content), entityDepth);
        break;
      // Parsing runs without XML_PARSE_NOENT, so references libxml2 left in the tree are expanded
      // here.
      case XML_ENTITY_REF_NODE:
        entity(n, entityDepth);
        break;
      case XML_ELEMENT_NODE:
      case XML_DOCUMENT_NODE:
        for (xmlNodePtr c = n->children; c; c = c->next) node(c, entityDepth);
        break;
      default:
        break;  // comments, processing instructions and the like carry no text
    }
  }

  // Predefined entities are appended whole and outside the budget. Internal general entities are
  // walked through their parsed children when libxml2 built them, otherwise through their raw
  // content. Any other kind adds nothing.
  void entity(xmlNodePtr ref, int entityDepth) {
    if (entityDepth >= kMaxEntityDepth) return;
    xmlEntityPtr ent = xmlGetDocEntity(ref->doc, ref->name);
    if (!ent) return;
    if (ent->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
      if (ent->content) out += reinterpret_cast<const char*>(ent->content);
      return;
    }
    if (ent->etype != XML_INTERNAL_GENERAL_ENTITY) return;  // external: never read
    if (ent->children) {
      for (xmlNodePtr c = ent->children; c; c = c->next) node(c, entityDepth + 1);
    } else if (ent->content) {
      append(reinterpret_cast<const char*>(ent->content), entityDepth + 1);
    }
  }

  // Example: with expanded at 4,194,300 of the 4,194,304-byte budget, a 10-byte entity text has
  // room 4. It is cut to at most 4 bytes at a UTF-8 boundary, and every later entity text is then
  // dropped.
  void append(const char* s, int entityDepth) {
    std::string_view v(s);
    if (entityDepth > 0) {
      if (expanded >= kEntityExpansionBudget) return;
      size_t room = kEntityExpansionBudget - expanded;
      if (v.size() > room) {
        // Cut before the character that would not fit whole, and spend the
        // rest of the budget so that nothing after the cut is added.
        v = utf8PrefixOfAtMost(v, room);
        expanded = kEntityExpansionBudget;
      } else {
        expanded += v.size();
      }
    }
    out.append(v);
  }
};

}  // namespace

// Only element nodes have a name here; other node types give an empty view. The view points into
// the libxml2 tree and stays valid only while that tree exists.
std::string_view XmlNode::baseName() const {
  if (node_->type != XML_ELEMENT_NODE || !node_->name) return {};
  return reinterpret_cast<const char*>(node_->name);
}

std::string_view XmlNode::prefix() const {
  if (node_->type != XML_ELEMENT_NODE || !node_->ns || !node_->ns->prefix) return {};
  return reinterpret_cast<const char*>(node_->ns->prefix);
}

std::string_view XmlNode::namespaceUri() const {
  if (node_->type != XML_ELEMENT_NODE || !node_->ns || !node_->ns->href) return {};
  return reinterpret_cast<const char*>(node_->ns->href);
}

// Name and namespace URI must match exactly; an attribute without a namespace matches only nsUri
// "". The first match wins, and its value is rebuilt from its child nodes, so entity references in
// it are expanded under the budget.
std::optional<std::string> XmlNode::attribute(std::string_view name, std::string_view nsUri) const {
  if (node_->type != XML_ELEMENT_NODE) return std::nullopt;
  for (xmlAttrPtr a = node_->properties; a; a = a->next) {
    if (!a->name || name != reinterpret_cast<const char*>(a->name)) continue;
    std::string_view uri = a->ns && a->ns->href ? reinterpret_cast<const char*>(a->ns->href) : "";
    if (uri != nsUri) continue;
    TextCollector collector;
    for (xmlNodePtr c = a->children; c; c = c->next) collector.node(c, 0);
    return std::move(collector.out);
  }
  return std::nullopt;
}

std::vector<std::string_view> XmlNode::attributeNames() const {
  std::vector<std::string_view> names;
  if (node_->type != XML_ELEMENT_NODE) return names;
  for (xmlAttrPtr a = node_->properties; a; a = a->next)
    if (a->name) names.emplace_back(reinterpret_cast<const char*>(a->name));
  return names;
}

// Serializes each child without indentation and joins the results; the element's own start and end
// tags are not included.
std::string XmlNode::innerXml() const {
  struct BufferFree {
    void operator()(xmlBufferPtr b) const { xmlBufferFree(b); }
  };
  std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
  if (!buffer) throw std::bad_alloc();
  for (xmlNodePtr c = node_->children; c; c = c->next)
    xmlNodeDump(buffer.get(), node_->doc, c, 0, 0);
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                     static_cast<size_t>(xmlBufferLength(buffer.get())));
}

std::string XmlNode::text() const {
  TextCollector collector;
  collector.node(node_, 0);
  return std::move(collector.out);
}

XmlDocument::XmlDocument() { installSafeGlobals(); }

// Applies the same global settings as the constructor without building a document.
void XmlDocument::prepareLibrary() { installSafeGlobals(); }
XmlDocument::~XmlDocument() = default;

// A parse's entities: references in element text are expanded by us and
// reach the tree as text, as the feed reader expands them. In attribute
// values libxml2's own handling stays (it has the declarations as well).
struct EntityHooks {
  XmlEntities entities{kEntityExpansionBudget};
  std::string name;
  // A single record is reused for every expansion: getEntity repoints it at name and at the string
  // XmlEntities returns, so each returned pointer is valid only until the next lookup. parse marks
  // it predefined.
  xmlEntity text{};  // handed to libxml2 as predefined text: passed on, not parsed
  xmlParserCtxtPtr ctxt = nullptr;

  static EntityHooks& of(void* ctx) {
    return *static_cast<EntityHooks*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
  }
  // libxml2 records each declaration as usual, and internal general entities are also given to
  // XmlEntities for getEntity to expand. An exception from declare stops the parser instead of
  // crossing libxml2's C frames.
  static void entityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                         const xmlChar* systemId, xmlChar* content) {
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
    if (type != XML_INTERNAL_GENERAL_ENTITY || !name) return;
    try {
      of(ctx).entities.declare(reinterpret_cast<const char*>(name),
                               content ? reinterpret_cast<const char*>(content) : "");
    } catch (...) {
      xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));  // no exception through C frames
    }
  }
  // Inside the DTD and in attribute values, libxml2's own lookup answers. In element text, a name
  // XmlEntities can expand gets the shared record, and an unknown name falls back to libxml2.
  static xmlEntityPtr getEntity(void* ctx, const xmlChar* name) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    if (ctxt->inSubset != 0 || ctxt->instate == XML_PARSER_ATTRIBUTE_VALUE || !name)
      return xmlSAX2GetEntity(ctx, name);
    EntityHooks& self = of(ctx);
    try {
      const std::string* value = self.entities.expand(reinterpret_cast<const char*>(name));
      if (!value) return xmlSAX2GetEntity(ctx, name);
      self.name = reinterpret_cast<const char*>(name);
      self.text.name = reinterpret_cast<const xmlChar*>(self.name.c_str());
      self.text.content = reinterpret_cast<xmlChar*>(const_cast<char*>(value->c_str()));
      self.text.length = static_cast<int>(value->size());
      return &self.text;
    } catch (...) {
      xmlStopParser(ctxt);
      return nullptr;
    }
  }
};

// Every pre-check runs and the last failing one sets status_. Empty input, input over INT32_MAX
// bytes (the read takes an int size), or an element over the attribute limit never reaches
// libxml2.
bool XmlDocument::parse(std::string_view bytes, const char* forcedEncoding) {
  doc_.reset();
  status_ = Status::ok();
  if (bytes.empty()) status_ = Failure::empty;
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) status_ = Failure::tooLarge;
  if (hasElementWithMoreAttributes(bytes)) status_ = Failure::tooManyAttributes;
  if (!status_) return false;
  struct ContextFree {
    void operator()(xmlParserCtxtPtr c) const { xmlFreeParserCtxt(c); }
  };
  std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
  if (!context) throw std::bad_alloc();
  // Lives on the stack for the whole read, because context->_private points at it and getEntity
  // hands libxml2 pointers into it.
  EntityHooks hooks;
  hooks.text.type = XML_ENTITY_DECL;
  hooks.text.etype = XML_INTERNAL_PREDEFINED_ENTITY;
  context->_private = &hooks;
  context->sax->entityDecl = EntityHooks::entityDecl;
  context->sax->getEntity = EntityHooks::getEntity;
  doc_.reset(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr,
                               forcedEncoding, kParseOptions));
  // A tree libxml2 returns despite errors counts as a failure too; doc_ is left empty and status_
  // keeps the last error's line.
  if (!doc_ || !context->wellFormed) {
    doc_.reset();
    status_ = {Failure::notWellFormed, context->lastError.line};
  }
  return doc_ != nullptr;
}

bool XmlDocument::load(std::string_view pathOrFileUrl) {
  doc_.reset();
  std::string bytes;
  status_ = readFile(pathFromFileUrl(pathOrFileUrl), bytes);
  return status_ && parse(bytes, nullptr);
}

// Forcing UTF-8 overrides an encoding declaration in the text, which is UTF-8 inside the program.
bool XmlDocument::loadXML(std::string_view text) { return parse(text, "UTF-8"); }

// With no forced encoding, libxml2 takes the encoding from the bytes themselves.
bool XmlDocument::loadBytes(std::string_view bytes) { return parse(bytes, nullptr); }

// Writes the whole document as UTF-8; "" when no document is held.
std::string XmlDocument::xml() const {
  if (!doc_) return {};
  xmlChar* mem = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc_.get(), &mem, &size, "UTF-8");
  struct Free {
    void operator()(xmlChar* p) const { xmlFree(p); }
  };
  std::unique_ptr<xmlChar, Free> owner(mem);
  return mem ? std::string(reinterpret_cast<const char*>(mem), static_cast<size_t>(size))
             : std::string();
}

XmlNodeList XmlDocument::childNodes() const { return XmlNodeList(doc_ ? doc_->children : nullptr); }

bool isFileUrl(std::string_view address) {
  static constexpr std::string_view kScheme = "file://";
  if (address.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = address[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

std::string pathFromFileUrl(std::string_view address) {
  if (isFileUrl(address)) address.remove_prefix(7);
  return std::string(address);
}

}  // namespace zp
