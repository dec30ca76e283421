#pragma once
// Markup written back from the events of an XML reading (XmlSax.h), so that
// it reads as HTML: elements of the XHTML namespace without their prefix and
// without its declaration, void elements as "<br/>" (what they hold, which
// only a damaged document gives them, after them), other empty elements with
// an end tag; text and attribute values escaped.
#include <string>
#include <string_view>
#include <vector>

namespace zp {

struct XmlStartTag;

class XmlMarkupWriter {
 public:
  // Starts over, with nothing written and no element open.
  void clear();
  // namespaces: namespaceCount pairs of prefix (nullptr for the default
  // namespace) and URI declared on the element, as libxml2 gives them.
  void start(const XmlStartTag& tag, int namespaceCount = 0, const char** namespaces = nullptr);
  // The element started last has ended.
  void end();
  void text(std::string_view text);
  // What was written, as valid UTF-8; elements still open stay open (the
  // HTML reader closes them). Leaves the writer empty.
  std::string take();

 private:
  void closePendingStart(bool empty);

  std::string out_;
  std::vector<std::string> names_;  // of the open elements, "" for a void one
  bool startPending_ = false;       // the last start tag still lacks its ">"
};

}  // namespace zp
