#pragma once
// What the entry point asks of a reader of one feed format: the events below
// the root element.
#include <string_view>

namespace zp {

class XmlEventReader;
struct XmlStartTag;

class FormatReader {
 public:
  virtual ~FormatReader() = default;
  virtual void startElement(const XmlStartTag& tag, XmlEventReader& reader) = 0;
  virtual void endElement(XmlEventReader& reader) = 0;
  virtual void characters(std::string_view text) = 0;
  // The root element has ended: what depends on the whole document.
  virtual void finish() {}
  // The reading has stopped, at the end of the document or before (recovery
  // may stop inside open elements): what was read must be in the model.
  virtual void endOfDocument() {}
};

}  // namespace zp
