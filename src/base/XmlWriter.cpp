/*
 * Builds an XML document in memory through libxml2's text writer, which writes into an xmlBuffer
 * that State owns. The constructor prepares the library, creates the buffer and then the writer,
 * sets two-space indentation and writes the declaration. Each later call passes libxml2's result
 * to check, which raises a lasting failed flag instead of throwing. Errors therefore surface only
 * in finish, which ends the document, frees the writer so that its output reaches the buffer, and
 * then throws or copies the buffer out.
 */
#include "base/XmlWriter.h"

#include <libxml/xmlwriter.h>

#include <stdexcept>

#include "base/TextEncoding.h"
#include "base/XmlDocument.h"

namespace zp {
namespace {

// The pointer is only valid while s lives; callers pass temporaries, which last until the libxml2
// call in the same full expression returns.
const xmlChar* xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

}  // namespace

struct XmlWriter::State {
  xmlBufferPtr buffer = nullptr;
  xmlTextWriterPtr writer = nullptr;
  bool failed = false;
  // The writer is freed before the buffer it writes into; after finish the writer is null, so only
  // the buffer is freed here.
  ~State() {
    if (writer) xmlFreeTextWriter(writer);
    if (buffer) xmlBufferFree(buffer);
  }
  // libxml2's writer calls return a negative number on error, and once set the flag stays set.
  void check(int result) {
    if (result < 0) failed = true;
  }
};

XmlWriter::XmlWriter() : state_(std::make_unique<State>()) {
  XmlDocument::prepareLibrary();
  state_->buffer = xmlBufferCreate();
  // If the constructor throws, state_ is already built and is destroyed, so ~State releases
  // whatever was created.
  if (!state_->buffer) throw std::bad_alloc();
  state_->writer = xmlNewTextWriterMemory(state_->buffer, 0);
  if (!state_->writer) throw std::bad_alloc();
  state_->check(xmlTextWriterSetIndent(state_->writer, 1));
  state_->check(xmlTextWriterSetIndentString(state_->writer, BAD_CAST "  "));
  state_->check(xmlTextWriterStartDocument(state_->writer, "1.0", "UTF-8", nullptr));
}

XmlWriter::~XmlWriter() = default;

void XmlWriter::startElement(std::string_view name) {
  state_->check(xmlTextWriterStartElement(state_->writer, xml(std::string(name))));
}

void XmlWriter::attribute(std::string_view name, std::string_view value) {
  state_->check(xmlTextWriterWriteAttribute(state_->writer, xml(std::string(name)),
                                            xml(xmlCharactersOnly(value))));
}

void XmlWriter::text(std::string_view value) {
  state_->check(xmlTextWriterWriteString(state_->writer, xml(xmlCharactersOnly(value))));
}

void XmlWriter::endElement() { state_->check(xmlTextWriterEndElement(state_->writer)); }

std::string XmlWriter::finish() {
  state_->check(xmlTextWriterEndDocument(state_->writer));
  xmlFreeTextWriter(state_->writer);  // flushes into the buffer
  state_->writer = nullptr;
  // The buffer is still owned by State on either path and is freed with it.
  if (state_->failed) throw std::runtime_error("the XML writer failed");
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(state_->buffer)),
                     static_cast<size_t>(xmlBufferLength(state_->buffer)));
}

}  // namespace zp
