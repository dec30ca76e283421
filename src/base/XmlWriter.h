#pragma once
// Writing XML documents on libxml2's text writer, which does the escaping:
// UTF-8, indented, one element after the other.
#include <memory>
#include <string>
#include <string_view>

namespace zp {

class XmlWriter {
 public:
  // Starts a document with its declaration (version 1.0, UTF-8).
  XmlWriter();
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  void startElement(std::string_view name);
  // An attribute of the element started last; characters that XML cannot
  // carry are left out (xmlCharactersOnly).
  void attribute(std::string_view name, std::string_view value);
  // The text content of the element started last, with the same care.
  void text(std::string_view value);
  void endElement();
  // Closes what is still open and gives the document; the writer is spent.
  // Throws std::runtime_error when libxml2 failed on the way.
  std::string finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zp
