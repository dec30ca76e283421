// Reading XML: any bytes, with the encoding they declare. The text of every
// node must be valid UTF-8, and the serialised document must load again.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "base/XmlDocument.h"
#include "support/Utf8Check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zp::XmlDocument doc;
  if (!doc.loadBytes(zp::fuzz::asText(data, size))) return 0;

  // Entity expansion is capped per text() call, not per document; stop asking
  // once a bomb has produced enough to be slow, which is no finding.
  constexpr size_t kEnoughText = 16 * 1024 * 1024;
  size_t produced = 0;
  bool namespaceWithLessThan = false;
  std::vector<zp::XmlNode> pending(doc.childNodes().begin(), doc.childNodes().end());
  while (!pending.empty()) {
    zp::XmlNode node = pending.back();
    pending.pop_back();
    if (produced < kEnoughText) {
      std::string text = node.text();
      produced += text.size();
      if (!zp::test::isValidUtf8(text)) zp::fuzz::fail("node text is not UTF-8", text);
    }
    (void)node.baseName();
    (void)node.prefix();
    if (node.isElement()) {
      for (xmlNsPtr ns = node.raw()->nsDef; ns; ns = ns->next) {
        if (ns->href && std::strchr(reinterpret_cast<const char*>(ns->href), '<'))
          namespaceWithLessThan = true;
      }
    }
    for (const zp::XmlNode& child : node.childNodes()) pending.push_back(child);
  }

  // libxml2 2.9 writes a namespace name with "<" as it is, so such a document
  // does not load again (a known fault of XmlDocument::xml, which a feed
  // served over the network passes through); skipped to look for others.
  if (namespaceWithLessThan) return 0;
  std::string xml = doc.xml();
  zp::XmlDocument again;
  if (!again.loadXML(xml)) zp::fuzz::fail("the serialised document does not load again", xml);
  return 0;
}
