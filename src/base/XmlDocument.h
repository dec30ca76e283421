#pragma once
// Read access to XML documents, on libxml2.
//
// Every document is parsed with options that make it safe to read untrusted
// input: no network access, no external DTD or entity is ever loaded, entities
// are not substituted into the tree, and text that expands entity references
// is capped, so an entity bomb cannot exhaust memory.
#include <libxml/tree.h>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

namespace zp {

class XmlNode;

// The children of a node in document order, walked without copying.
class XmlNodeList {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = XmlNode;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = XmlNode;
    explicit iterator(xmlNodePtr n = nullptr) : n_(n) {}
    XmlNode operator*() const;
    iterator& operator++() {
      n_ = n_->next;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      n_ = n_->next;
      return old;
    }
    bool operator==(const iterator& o) const { return n_ == o.n_; }

   private:
    xmlNodePtr n_;
  };
  explicit XmlNodeList(xmlNodePtr first) : first_(first) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }

 private:
  xmlNodePtr first_;
};

// A node of a loaded document. A plain view: valid only while the XmlDocument
// that produced it is alive and not reloaded.
class XmlNode {
 public:
  explicit XmlNode(xmlNodePtr node) : node_(node) {}

  // Children in document order, non-element nodes (text, CDATA, comments,
  // processing instructions, the document type) included.
  XmlNodeList childNodes() const { return XmlNodeList(node_->children); }
  // Local name without prefix; empty for every node that is not an element,
  // so no text or comment node ever matches an element name.
  std::string_view baseName() const;
  // Namespace prefix of an element, empty when it has none.
  std::string_view prefix() const;
  // Namespace URI of an element, empty when it is in no namespace.
  std::string_view namespaceUri() const;
  // The value of the element's attribute with this local name, in the
  // namespace nsUri (empty: an attribute without namespace), entity
  // references resolved as in text(); nullopt when the element has none.
  std::optional<std::string> attribute(std::string_view name, std::string_view nsUri = {}) const;
  // The local names of the element's attributes, in document order.
  std::vector<std::string_view> attributeNames() const;
  // The element's content as XML text (UTF-8), without its own tags.
  std::string innerXml() const;
  // The character data of this node and all its descendants joined, CDATA
  // content included and entity references resolved; UTF-8.
  std::string text() const;
  bool isElement() const { return node_->type == XML_ELEMENT_NODE; }
  xmlNodePtr raw() const { return node_; }

 private:
  xmlNodePtr node_;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  // Sets libxml2 up for untrusted input, once per process: external entities
  // are refused and errors are not printed. Every reader calls it.
  static void prepareLibrary();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Every parse refuses a document with an element of more than
  // kMaxAttributesPerElement attributes (base/XmlLimits.h).
  // Parses a file given by path or by a "file://" address (any letter case).
  // The encoding declared by the file is honoured. False when the file is
  // missing, unreadable or not well-formed; the previous content is dropped.
  bool load(std::string_view pathOrFileUrl);
  // Parses a text that is already decoded (UTF-8), whatever its declaration
  // says. False when it is not well-formed.
  bool loadXML(std::string_view text);
  // Parses raw bytes as read from a file or the network, honouring the
  // declared encoding.
  bool loadBytes(std::string_view bytes);
  // Why the last load failed: Failure::missingFile (detail: errno), empty,
  // tooManyAttributes or notWellFormed (detail: the line of the error);
  // success after a load that succeeded.
  const Status& status() const { return status_; }
  // The whole document as UTF-8 text; loadXML of it gives the same document.
  // Empty when nothing is loaded.
  std::string xml() const;
  // The document's own top-level nodes (declaration excluded, as libxml2
  // keeps it apart), in document order.
  XmlNodeList childNodes() const;
  bool isLoaded() const { return doc_ != nullptr; }

 private:
  bool parse(std::string_view bytes, const char* forcedEncoding);
  struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
  };
  std::unique_ptr<xmlDoc, DocFree> doc_;
  Status status_;
};

// Strips a leading "file://" (any letter case) from an address; other text
// comes back unchanged.
std::string pathFromFileUrl(std::string_view address);
// True when the address begins with "file://" in any letter case.
bool isFileUrl(std::string_view address);

inline XmlNode XmlNodeList::iterator::operator*() const { return XmlNode(n_); }

}  // namespace zp
