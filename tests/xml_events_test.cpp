// Streaming XML reading: what a handler is told, entities within a budget for
// the whole document, captured markup, and errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/XmlSax.h"

namespace zp {
namespace {

// Writes every event as text: "<name lang=.. base=..>", the text, "</>".
class Recorder : public XmlEventHandler {
 public:
  std::string log;
  std::string captureAt;  // local name whose content is captured
  std::string throwAt;

  void startElement(const XmlStartTag& tag, XmlEventReader& reader) override {
    if (tag.localName == throwAt) throw std::runtime_error("stop");
    log += "<" + std::string(tag.localName);
    if (!tag.uri.empty()) log += " ns=" + std::string(tag.uri);
    for (const XmlAttribute& a : tag.attributes)
      log += " " + std::string(a.localName) + "=" + a.value;
    if (!reader.language().empty()) log += " lang=" + std::string(reader.language());
    for (std::string_view b : reader.baseChain()) log += " base=" + std::string(b);
    log += ">";
    if (tag.localName == captureAt) reader.captureInnerMarkup();
  }
  void endElement(XmlEventReader& reader) override {
    if (!captureAt.empty()) {
      std::string captured = reader.takeCapturedMarkup();
      if (!captured.empty()) log += "[" + captured + "]";
    }
    log += "</>";
  }
  void characters(std::string_view text) override { log += text; }
};

std::string read(std::string_view xml, XmlReadOptions options = {}, Recorder recorder = {}) {
  XmlReadResult result = XmlEventReader(recorder, options).read(xml);
  return (result.wellFormed ? "" : "!" + std::to_string(result.errorLine) + " ") + recorder.log;
}

TEST(XmlEvents, WhatTheHandlerIsTold) {
  const struct {
    const char* name;
    const char* xml;
    const char* expected;
  } cases[] = {
      {"namespaces and attributes", "<a xmlns='urn:x' k='v &amp; w'><b/></a>",
       "<a ns=urn:x k=v & w><b ns=urn:x></></>"},
      {"CDATA and character references", "<a>x<![CDATA[<y>]]>&#233;&lt;</a>", "<a>x<y>é<</>"},
      {"xml:lang and xml:base inherited",
       "<a xml:lang='de' xml:base='http://h/d/'><b xml:base='e/'/></a>",
       "<a lang=de base=http://h/d/ lang=de base=http://h/d/>"
       "<b base=e/ lang=de base=http://h/d/ base=e/></></>"},
      {"declared entities in text and attributes",
       "<!DOCTYPE a [<!ENTITY e 'x<i>y</i>&amp;'>]><a k='&e;'>&e;</a>", "<a k=xy&>xy&</>"},
      {"undeclared entity is an error", "<a>&nbsp;</a>", "!1 <a>"},
      {"not well-formed stops at the error", "<a><b></a>", "!1 <a><b>"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.xml), c.expected) << c.name;
}

TEST(XmlEvents, HtmlEntitiesOnRequest) {
  XmlReadOptions options;
  options.htmlEntities = true;
  EXPECT_EQ(read("<a t='&eacute;&amp;'>&nbsp;&rsquo;&amp;</a>", options),
            "<a t=é&>\xC2\xA0\xE2\x80\x99&</>");
  EXPECT_EQ(read("<a>&nosuchname;</a>", options), "!1 <a>");
}

TEST(XmlEvents, EntityBudgetCountsForTheWholeDocumentAndKeepsCharactersWhole) {
  // Ten levels of ten: 10^10 characters if nothing stopped it.
  std::string bomb = "<!DOCTYPE a [<!ENTITY e0 'é'>";
  for (int i = 1; i <= 10; ++i) {
    bomb += "<!ENTITY e" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) bomb += "&e" + std::to_string(i - 1) + ";";
    bomb += "'>";
  }
  bomb += "]><a><b>&e10;</b><b>&e10;</b></a>";
  XmlReadOptions options;
  options.entityBudget = 1001;  // an odd number: the cut would split a "é"
  std::string log = read(bomb, options);
  std::string first = log.substr(log.find("<b>") + 3, log.find("</>") - log.find("<b>") - 3);
  EXPECT_EQ(first.size(), 1000u);
  EXPECT_EQ(first.substr(0, 4), "éé");
  // The budget is spent: the second reference adds nothing.
  EXPECT_NE(log.find("<b></>"), std::string::npos) << log.substr(log.size() - 20);
}

TEST(XmlEvents, EntitiesNestSixteenDeepAndNoDeeper) {
  // e1 is "x", each further one refers to the one before.
  std::string chain = "<!DOCTYPE a [<!ENTITY e1 'x'>";
  for (int i = 2; i <= 20; ++i)
    chain += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i - 1) + ";'>";
  EXPECT_EQ(read(chain + "]><a>&e16;</a>"), "<a>x</>");
  EXPECT_EQ(read(chain + "]><a>&e17;</a>"), "<a></>");
}

TEST(XmlEvents, CapturedMarkupReadsAsHtml) {
  Recorder recorder;
  recorder.captureAt = "div";
  EXPECT_EQ(read("<x:div xmlns:x='http://www.w3.org/1999/xhtml'>"
                 "<x:p class='a&amp;b'>1 &lt; 2<x:br/></x:p><x:span/><m:z xmlns:m='urn:m'/>"
                 "</x:div>",
                 {}, recorder),
            "<div ns=http://www.w3.org/1999/xhtml>"
            "[<p class=\"a&amp;b\">1 &lt; 2<br/></p><span></span>"
            "<m:z xmlns:m=\"urn:m\"></m:z>]</>");
}

TEST(XmlEvents, AnExceptionFromTheHandlerStopsTheReadingAndArrives) {
  Recorder recorder;
  recorder.throwAt = "b";
  XmlEventReader reader(recorder, {});
  EXPECT_THROW(reader.read("<a><b/><c/></a>"), std::runtime_error);
  EXPECT_EQ(recorder.log, "<a>");
}

TEST(XmlEvents, AnEncodingOverridesTheDeclaration) {
  XmlReadOptions options;
  options.encoding = "UTF-8";
  EXPECT_EQ(read("<?xml version='1.0' encoding='iso-8859-1'?><a>\xC3\xA9</a>", options), "<a>é</>");
  EXPECT_EQ(read("<?xml version='1.0' encoding='iso-8859-1'?><a>\xE9</a>"), "<a>é</>");
}

// A document larger than libxml2's 10 MB look-up limit, in ISO-8859-1 (which
// libxml2 converts as it reads): every element arrives, and the document is
// well-formed, as a large channel's cache file must be.
TEST(XmlEvents, ADocumentOfMoreThanTenMegabytesIsReadWhole) {
  const std::string text(90, '\xE9');
  std::string xml = "<?xml version='1.0' encoding='iso-8859-1'?><a>";
  const int count = 120000;  // 11 MB
  for (int i = 0; i < count; ++i) xml += "<b><![CDATA[" + text + "]]></b>";
  xml += "</a>";
  struct Counter : XmlEventHandler {
    int elements = 0;
    std::size_t bytes = 0;
    void startElement(const XmlStartTag&, XmlEventReader&) override { ++elements; }
    void endElement(XmlEventReader&) override {}
    void characters(std::string_view t) override { bytes += t.size(); }
  } counter;
  XmlReadResult result = XmlEventReader(counter, {}).read(xml);
  EXPECT_TRUE(result.wellFormed) << result.errorMessage;
  EXPECT_EQ(counter.elements, count + 1);
  EXPECT_EQ(counter.bytes, static_cast<std::size_t>(count) * 180);  // "é" is two bytes in UTF-8
}

}  // namespace
}  // namespace zp
