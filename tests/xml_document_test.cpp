// Reading XML: encodings, node access, and documents that try to read local
// files or exhaust memory.
#include <gtest/gtest.h>

#include "base/XmlDocument.h"
#include "support/TestSupport.h"
#include "support/Utf8Check.h"

namespace zp {
namespace {

using test::TempDir;
using test::writeFile;

// Returns the text of the first element among the document's top-level nodes, skipping comments
// and processing instructions; the "<no element>" result makes a missing element fail every
// comparison instead of matching an empty expected text.
std::string firstElementText(const XmlDocument& doc) {
  for (const XmlNode& n : doc.childNodes())
    if (n.isElement()) return n.text();
  return "<no element>";
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  std::string expected;  // UTF-8
};

// Each case's bytes are in the encoding they declare; the "undeclared" case depends on XML's UTF-8
// default, since the source literal is UTF-8.
TEST(XmlDocument, DeclaredEncodingIsHonoured) {
  const EncodingCase cases[] = {
      {"latin1",
       "<?xml version='1.0' encoding='iso-8859-1'?><t>Gr\xFC\xDF"
       "e \xE9</t>",
       "Grüße é"},
      {"windows1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><t>\x93quoted\x94 \x80</t>",
       "“quoted” €"},
      {"utf8", "<?xml version='1.0' encoding='utf-8'?><t>中文 😀</t>", "中文 😀"},
      {"undeclared", "<t>ñ</t>", "ñ"},
  };
  for (const auto& c : cases) {
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(c.bytes)) << c.name;
    EXPECT_EQ(firstElementText(doc), c.expected) << c.name;
    // The serialised form reads back to the same text.
    XmlDocument again;
    // Reloading the output of xml() checks that serialising keeps the text, whatever encoding the
    // input had.
    ASSERT_TRUE(again.loadXML(doc.xml())) << c.name;
    EXPECT_EQ(firstElementText(again), c.expected) << c.name;
  }
}

TEST(XmlDocument, LoadTakesPathsAndFileAddressesInAnyCase) {
  TempDir dir;
  writeFile(dir / "a.xml", "<?xml version='1.0' encoding='iso-8859-1'?><t>caf\xE9</t>");
  // Each prefix is followed by the absolute path, so this covers a bare path and file addresses
  // whose scheme differs only in case.
  for (std::string prefix : {"", "file://", "FILE://", "File://"}) {
    XmlDocument doc;
    ASSERT_TRUE(doc.load(prefix + (dir / "a.xml").string())) << prefix;
    EXPECT_EQ(firstElementText(doc), "café");
  }
  XmlDocument doc;
  EXPECT_FALSE(doc.load((dir / "missing.xml").string()));
  writeFile(dir / "bad.xml", "<t><u></t>");
  EXPECT_FALSE(doc.load((dir / "bad.xml").string()));
  // A failed load must leave no nodes behind for a caller to walk.
  EXPECT_TRUE(doc.childNodes().begin() == doc.childNodes().end());
}

TEST(XmlDocument, NodesInDocumentOrderWithNamesPrefixesAndText) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.loadXML("<!-- c --><r xmlns:content='urn:c'>a<content:encoded><![CDATA[<b>x</b> & "
                  "y]]></content:encoded>"
                  "<!-- note --><?pi data?>b&amp;c<encoded>z</encoded></r>"));
  // Only the leading comment and the root element are top-level nodes.
  std::vector<XmlNode> top(doc.childNodes().begin(), doc.childNodes().end());
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].baseName(), "");  // the comment never looks like an element
  EXPECT_EQ(top[1].baseName(), "r");
  std::vector<std::string> seen;
  for (const XmlNode& n : top[1].childNodes())
    seen.push_back(std::string(n.prefix()) + "|" + std::string(n.baseName()) + "|" + n.text());
  // The inner comment and processing instruction give empty prefix, name and text; CDATA arrives
  // as raw text, and &amp; is decoded to a plain "&".
  EXPECT_EQ(seen, (std::vector<std::string>{"||a", "content|encoded|<b>x</b> & y", "||", "||",
                                            "||b&c", "|encoded|z"}));
  // An element's text joins its descendants' text and leaves out comment and
  // processing-instruction content.
  EXPECT_EQ(top[1].text(), "a<b>x</b> & yb&cz");
}

TEST(XmlDocument, ExternalEntitiesAreNeverRead) {
  TempDir dir;
  writeFile(dir / "secret.txt", "TOPSECRET");
  std::string path = (dir / "secret.txt").string();
  // Four ways to reach the file: a general entity with a file address, one with a bare path, an
  // external DTD, and a parameter entity.
  const std::string docs[] = {
      "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM 'file://" + path + "'>]><r>&x;</r>",
      "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY x SYSTEM '" + path + "'>]><r>&x;</r>",
      "<?xml version='1.0'?><!DOCTYPE r SYSTEM 'file://" + path + "'><r>&x;</r>",
      "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY % p SYSTEM 'file://" + path + "'>%p;]><r>a</r>",
  };
  for (const std::string& text : docs) {
    XmlDocument doc;
    // Parsing may fail; only the file's content must never show up.
    if (!doc.loadXML(text)) continue;  // refusing is fine
    EXPECT_EQ(doc.xml().find("TOPSECRET"), std::string::npos) << text;
    EXPECT_EQ(firstElementText(doc).find("TOPSECRET"), std::string::npos) << text;
  }
}

TEST(XmlDocument, EntityBombIsHarmless) {
  // a0 is 20 characters and each level repeats the one before ten times, so a10 would expand to 20
  // × 10^10 bytes.
  std::string bomb = "<?xml version='1.0'?><!DOCTYPE r [<!ENTITY a0 'lolololololololololo'>";
  for (int i = 1; i <= 10; ++i) {
    bomb += "<!ENTITY a" + std::to_string(i) + " '";
    for (int k = 0; k < 10; ++k) bomb += "&a" + std::to_string(i - 1) + ";";
    bomb += "'>";
  }
  bomb += "]><r>&a10;</r>";
  XmlDocument doc;  // a blow-up that hangs runs into the suite's time-out
  if (doc.loadXML(bomb)) {
    std::string text = firstElementText(doc);
    EXPECT_LE(text.size(), 8u * 1024 * 1024);  // capped, not 200 GB
    EXPECT_LT(doc.xml().size(), 5u * 1024 * 1024);
  }
}

// The budget runs out in the middle of a two-byte character: the text ends
// before it, never with half of it.
TEST(XmlDocument, ExpansionCutAtTheBudgetKeepsWholeCharacters) {
  // value is 1 + 2 × 450000 = 900001 bytes; five copies exceed 4 MiB (4194304). Four copies take
  // 3600004 bytes, and 594300 remain for the fifth: the "x" plus an odd 594299 bytes, which ends
  // halfway through an "é", so the text stops at 4194303.
  std::string value = "x";
  for (int i = 0; i < 450000; ++i) value += "é";
  XmlDocument doc;
  ASSERT_TRUE(doc.loadXML("<!DOCTYPE t [<!ENTITY e '" + value + "'>]><t>&e;&e;&e;&e;&e;</t>"));
  std::string text = firstElementText(doc);
  EXPECT_LE(text.size(), 4u * 1024 * 1024);
  EXPECT_GE(text.size(), 4u * 1024 * 1024 - 1);  // cut at the budget, not before
  EXPECT_TRUE(test::isValidUtf8(text))
      << "ends in " << std::hex << (static_cast<unsigned char>(text.back()) + 0);
  // Nothing after the cut, not even a reference that would still fit.
  ASSERT_TRUE(doc.loadXML("<!DOCTYPE t [<!ENTITY e '" + value +
                          "'><!ENTITY s 'S'>]>"
                          "<t>&e;&e;&e;&e;&e;&s;</t>"));
  // The extra one-byte entity after the cut must not be added.
  EXPECT_EQ(firstElementText(doc), text);
}

TEST(XmlDocument, InternalEntitiesAreResolvedInText) {
  XmlDocument doc;
  ASSERT_TRUE(
      doc.loadXML("<!DOCTYPE r [<!ENTITY nbsp '&#160;'><!ENTITY co 'Acme &amp; Co'>]>"
                  "<r>a&nbsp;b &co;</r>"));
  // &nbsp; resolves through a character reference to U+00A0, and the &amp; nested in co becomes
  // "&".
  EXPECT_EQ(firstElementText(doc), "a\u00A0b Acme & Co");
}

}  // namespace
}  // namespace zp
