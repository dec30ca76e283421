/*
 * Tests for reading language files: IniFile looks up a section and key in an INI-style file, and
 * colLanguage builds a catalogue of texts on top of it, checks the file's version and answers
 * searches by section and number with a built-in fallback. The rules are pinned down first through
 * small fixture files and files written to temporary folders, then the catalogue's own collection
 * operations, and finally the shipped English file against every text the program asks for. Each
 * catalogue test starts from its own colLanguage, because a catalogue keeps sections it has loaded
 * and reading a refusal message clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/IniFile.h"
#include "language/colLanguage.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

using test::dataFile;
using test::TempDir;
using test::writeFile;

// A marker no real entry holds, so a lookup that returns it proves nothing was found, even where
// an empty value would also be a legitimate answer.
constexpr const char* kFallback = "<fallback>";
// The message ErrorMessage must give once initLanguage has refused a file; the tests compare it as
// exact text.
constexpr const char* kRefused = "No es un archivo de lenguaje correcto";

// One lookup in the rules fixture: the section and key to ask for and the value expected, or
// kFallback where the lookup must find nothing.
struct IniCase {
  const char* name;
  const char* section;
  const char* key;
  const char* expected;
};

// Parameterised over IniCase so that each rule of the format is reported under its own test name.
class IniRules : public testing::TestWithParam<IniCase> {};

// Each case opens the fixture afresh, so no case depends on what an earlier lookup may have left
// behind.
TEST_P(IniRules, ReadsTheFixture) {
  const IniCase& c = GetParam();
  // dataFile gives a path object; IniFile takes the path as a string.
  IniFile file(dataFile("lang-rules.lng").string());
  EXPECT_EQ(file.value(c.section, c.key, kFallback), c.expected);
}

// The cases fix the format: section and key names ignore letter case and surrounding blanks,
// blanks and tabs around a value are dropped, double quotes keep the blanks inside them, single
// quotes are removed, a lone quote stays, an empty value counts as found, comment lines, lines
// without "=" and keys before the first section are no keys, the first of two equal keys wins, and
// only the first "=" splits key from value.
INSTANTIATE_TEST_SUITE_P(
    Format, IniRules,
    testing::Values(IniCase{"Plain", "Rules", "Plain", "value"},
                    IniCase{"NamesIgnoreLetterCase", "rULES", "PLAIN", "value"},
                    IniCase{"LowerCaseKeyInFile", "RULES", "LOWER", "found by upper case"},
                    IniCase{"RequestedSectionTrimmed", " Rules ", "Plain", "value"},
                    IniCase{"SectionNameInFileTrimmed", "other section", "key", "other"},
                    IniCase{"KeyAndValueBlanksDropped", "Rules", "Padded", "spaced value"},
                    IniCase{"TabsAroundValueDropped", "Rules", "Tabbed", "tab value"},
                    IniCase{"EmptyValueIsAValue", "Rules", "Empty", ""},
                    IniCase{"DoubleQuotesKeepBlanks", "Rules", "Quoted", " kept blanks "},
                    IniCase{"SingleQuotesDropped", "Rules", "Single", "single quotes"},
                    IniCase{"UnmatchedQuoteKept", "Rules", "HalfQuote", "\"open"},
                    IniCase{"CommentIsNoKey", "Rules", "Commented", kFallback},
                    IniCase{"CommentWithSemicolonIsNoKey", "Rules", ";Commented", kFallback},
                    IniCase{"IndentedCommentIsNoKey", "Rules", "Indented", kFallback},
                    IniCase{"FirstOfTwinKeysWins", "Rules", "Dup", "first"},
                    IniCase{"ValueMayHoldEqualsSign", "Rules", "Equals", "a=b"},
                    IniCase{"LineWithoutEqualsIsNoKey", "Rules", "NoEqualsSign", kFallback},
                    IniCase{"KeyOfOtherSectionNotSeen", "Other Section", "Plain", kFallback},
                    IniCase{"KeyBeforeAnySectionIgnored", "", "Orphan", kFallback},
                    IniCase{"MissingKey", "Rules", "Missing", kFallback},
                    IniCase{"MissingSection", "Nowhere", "Plain", kFallback}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened is not an error for IniFile: every lookup simply gives the fallback
// it was passed.
TEST(IniFileTest, MissingFileGivesTheFallback) {
  TempDir dir;
  IniFile file((dir / "absent.lng").string());
  EXPECT_EQ(file.value("Velmora", "Version", "none"), "none");
}

// Both values are written on CRLF lines so that the line breaks are not counted as part of the
// text.
TEST(IniFileTest, ValuesAreCutAt4999Characters) {
  TempDir dir;
  // "\xE9" is e-acute in ISO-8859-1: two bytes each once decoded, so the cut
  // must count characters, not bytes, and must not split one.
  writeFile(dir / "long.lng", "[S]\r\nExact=" + std::string(4999, 'x') +
                                  "\r\nLong=" + std::string(6000, '\xE9') + "\r\n");
  // The limit holds in characters, not bytes: "Exact" has 4999 characters and comes back whole,
  // while "Long" has 6000 bytes that become 6000 two-byte characters and must shrink to 4999
  // characters, which is 9998 bytes.
  IniFile file((dir / "long.lng").string());
  EXPECT_EQ(file.value("S", "Exact", ""), std::string(4999, 'x'));
  // The UTF-8 bytes of e-acute, the form every decoded character of "Long" must take.
  std::string eAcute = "\xC3\xA9";
  std::string expected;
  // Builds the expected value one whole character at a time, so that it can never end halfway
  // through a character.
  for (int i = 0; i < 4999; ++i) expected += eAcute;
  EXPECT_EQ(file.value("S", "Long", ""), expected);
}

// The same word stored as Latin-1 and as UTF-8 must come out as identical UTF-8.
TEST(IniFileTest, DecodesLatin1AndKeepsUtf8) {
  TempDir dir;
  // A single byte above 127 that is not valid UTF-8, so the reader has to treat the whole file as
  // Latin-1.
  writeFile(dir / "latin1.lng", "[S]\nPage=P\xE1gina\n");
  // The file opens with the UTF-8 byte order mark; the section "[S]" must still be recognised
  // right after it, and the bytes that follow are kept unchanged.
  writeFile(dir / "utf8.lng", "\xEF\xBB\xBF[S]\nPage=P\xC3\xA1gina\n");
  EXPECT_EQ(IniFile((dir / "latin1.lng").string()).value("S", "Page", ""), "P\xC3\xA1gina");
  EXPECT_EQ(IniFile((dir / "utf8.lng").string()).value("S", "Page", ""), "P\xC3\xA1gina");
}

// Uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros can only be used in
// functions that return void; a refused file then shows up both here and in the wrong texts that
// follow.
colLanguage acceptedCatalogue() {
  colLanguage catalogue;
  // The fixture must carry application "Velmora" and version "1.0.0", or initLanguage refuses it
  // and every search falls back.
  EXPECT_TRUE(catalogue.initLanguage(dataFile("lang-catalogue.lng").string(), "Velmora", "1.0.0"));
  return catalogue;
}

// One catalogue search: the section, the text's number, the built-in text handed to searchItem and
// the text it must return.
struct SearchCase {
  const char* name;
  const char* section;
  int index;
  const char* fallback;
  const char* expected;
};

// Parameterised over SearchCase so that each search rule is reported under its own test name.
class CatalogueSearch : public testing::TestWithParam<SearchCase> {};

// Each case loads its own catalogue, because a catalogue keeps the sections it has already loaded.
TEST_P(CatalogueSearch, FindsTextOrBuiltIn) {
  const SearchCase& c = GetParam();
  colLanguage catalogue = acceptedCatalogue();
  EXPECT_EQ(catalogue.searchItem(c.section, c.index, c.fallback), c.expected);
}

// Number n is looked up as key TitleN, as the LastMatchWins test shows by adding TITLE1 and
// changing number 1. Section names ignore letter case and a trailing blank. A literal backslash-n
// becomes CRLF in file texts and in built-in texts alike. An empty value, a missing section,
// number 0, numbers at or past the "@@" end mark, numbers after a gap in the sequence and numbers
// in a section without Title1 all give the built-in text.
INSTANTIATE_TEST_SUITE_P(
    Texts, CatalogueSearch,
    testing::Values(SearchCase{"FromFile", "frmMain", 1, "Preparado ...", "Ready"},
                    SearchCase{"SectionInCapitals", "FRMMAIN", 1, "Preparado ...", "Ready"},
                    SearchCase{"SectionWithTrailingBlank", "frmMain ", 1, "Preparado ...", "Ready"},
                    SearchCase{"BackslashNIsLineBreak", "frmMain", 2, "x", "Two\r\nLines"},
                    SearchCase{"EmptyValueGivesBuiltIn", "frmMain", 3, "Built-in", "Built-in"},
                    SearchCase{"AtAtEndsSection", "frmMain", 7, "Built-in", "Built-in"},
                    SearchCase{"NothingAfterTheEnd", "frmMain", 8, "Built-in", "Built-in"},
                    SearchCase{"EntryBeforeTheEnd", "frmMain", 6, "Built-in", "Six"},
                    SearchCase{"BuiltInGetsLineBreakToo", "frmMain", 99, "a\\nb", "a\r\nb"},
                    SearchCase{"BeforeAGap", "Gaps", 1, "Built-in", "One"},
                    SearchCase{"AfterAGap", "Gaps", 3, "Built-in", "Built-in"},
                    SearchCase{"SectionWithoutTitle1", "NoFirst", 2, "Built-in", "Built-in"},
                    SearchCase{"MissingSection", "frmUpdateRSS", 1, "Canal RSS", "Canal RSS"},
                    SearchCase{"IndexZero", "frmMain", 0, "Built-in", "Built-in"}),
    [](const auto& info) { return std::string(info.param.name); });

// One placeholder fill in section frmMain: the number, the built-in text, the parameters, and the
// text expected once %1, %2 and so on have been replaced.
struct ValueCase {
  const char* name;
  int index;
  const char* fallback;
  std::vector<std::string> params;
  const char* expected;
};

class CatalogueValues : public testing::TestWithParam<ValueCase> {};

// searchItemValue first finds the text the way searchItem does, whether from the file or built in,
// and only then replaces placeholders in it.
TEST_P(CatalogueValues, FillsPlaceholders) {
  const ValueCase& c = GetParam();
  colLanguage catalogue = acceptedCatalogue();
  EXPECT_EQ(catalogue.searchItemValue("frmMain", c.index, c.fallback, c.params), c.expected);
}

// %1 is replaced at every place it occurs; with no parameters the text keeps its placeholders
// untouched. The case named TenTakesFirstThenZero expects "%10" to be read as %1 followed by a
// plain 0, not as a tenth placeholder.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, CatalogueValues,
    testing::Values(ValueCase{"BuiltInText",
                              20,
                              "Obteniendo los \xC3\xBAltimos datos de '%1'",
                              {"News"},
                              "Obteniendo los \xC3\xBAltimos datos de 'News'"},
                    ValueCase{"FileText", 4, "x", {"News"}, "Fetching 'News'"},
                    ValueCase{"EveryOccurrence", 99, "%1 and %1", {"A"}, "A and A"},
                    ValueCase{"TenTakesFirstThenZero", 5, "x", {"A", "B"}, "Ten A0 and B"},
                    ValueCase{"NoParameters", 4, "x", {}, "Fetching '%1'"}),
    [](const auto& info) { return std::string(info.param.name); });

// When several entries match, the last one wins, so an entry added after loading overrides the
// text that came from the file.
TEST(CatalogueTest, LastMatchWins) {
  colLanguage catalogue = acceptedCatalogue();
  ASSERT_EQ(catalogue.searchItem("frmMain", 1, "x"), "Ready");
  // Added with upper-case names and no key; the search still finds it, which shows that entries
  // are matched regardless of letter case and need no key.
  catalogue.Add("FRMMAIN", "TITLE1", "Later");
  EXPECT_EQ(catalogue.searchItem("frmMain", 1, "x"), "Later");
}

// A section that is found is loaded once and then served from memory; a section the file lacks
// leaves nothing behind, so it is looked up in the file again on every search.
TEST(CatalogueTest, LoadedSectionIsKeptAbsentSectionIsReadAgain) {
  TempDir dir;
  std::string path = (dir / "lang.lng").string();
  writeFile(path, "[Velmora]\nVersion=1.0.0\n[frmMain]\nTitle1=Ready\n");
  colLanguage catalogue;
  ASSERT_TRUE(catalogue.initLanguage(path, "Velmora", "1.0.0"));
  ASSERT_EQ(catalogue.searchItem("frmMain", 1, "x"), "Ready");
  // colRSSItems is not in the file, so this search returns the built-in text and stores nothing
  // for the section.
  ASSERT_EQ(catalogue.searchItem("colRSSItems", 1,
                                 "Categor\xC3\xAD"
                                 "a:"),
            "Categor\xC3\xAD"
            "a:");
  // Only frmMain's single Title1 entry is held: neither the version section nor the missing
  // section adds entries.
  EXPECT_EQ(catalogue.Count(), 1);

  // The file is rewritten behind the catalogue's back to show which sections come from memory and
  // which are read again.
  writeFile(path,
            "[Velmora]\nVersion=1.0.0\n[frmMain]\nTitle1=Changed\n[colRSSItems]\n"
            "Title1=Category:\n");
  // Still "Ready": the section already in memory is not read again, so the change in the file is
  // not seen.
  EXPECT_EQ(catalogue.searchItem("frmMain", 1, "x"), "Ready");
  // The section that was absent before is read now, so it picks up its text from the rewritten
  // file.
  EXPECT_EQ(catalogue.searchItem("colRSSItems", 1, "x"), "Category:");
}

// One file that initLanguage must refuse; content is written as given.
struct VersionCase {
  const char* name;
  const char* content;  // nullptr: no file at all
};

// Parameterised over VersionCase so that each reason for refusal is reported under its own test
// name.
class VersionRefused : public testing::TestWithParam<VersionCase> {};

// A refused file must leave the catalogue empty and let every search return its built-in text,
// even though the refused file contains a frmMain Title1 entry.
TEST_P(VersionRefused, EveryTextIsBuiltIn) {
  TempDir dir;
  std::string path = (dir / "lang.lng").string();
  if (GetParam().content) writeFile(path, GetParam().content);
  colLanguage catalogue;
  EXPECT_FALSE(catalogue.initLanguage(path, "Velmora", "1.0.0"));
  // Reading the message returns it once; the very next call gives an empty string.
  EXPECT_EQ(catalogue.ErrorMessage(), kRefused);
  // This second call checks that the first one cleared the message.
  EXPECT_EQ(catalogue.ErrorMessage(), "");
  EXPECT_EQ(catalogue.searchItem("frmMain", 1, "&Salir"), "&Salir");
  EXPECT_EQ(catalogue.Count(), 0);
}

// The version is compared as exact text: a different last digit, a shorter form, a prefix or a
// letter in place of a digit are all refused, and so are a section named after another
// application, a missing Version key and a missing file.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionRefused,
    testing::Values(
        VersionCase{"LastDigit", "[Velmora]\nVersion=1.0.1\n[frmMain]\nTitle1=Exit\n"},
        VersionCase{"Shorter", "[Velmora]\nVersion=1.0\n[frmMain]\nTitle1=Exit\n"},
        VersionCase{"Prefixed", "[Velmora]\nVersion=v1.0.0\n[frmMain]\nTitle1=Exit\n"},
        VersionCase{"LetterForDigit", "[Velmora]\nVersion=1.0.O\n[frmMain]\nTitle1=Exit\n"},
        VersionCase{"OtherApplication", "[Other]\nVersion=1.0.0\n[frmMain]\nTitle1=Exit\n"},
        VersionCase{"NoVersionKey", "[Velmora]\nRelease=1.0.0\n[frmMain]\nTitle1=Exit\n"},
        VersionCase{"NoFile", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the names' letter case and the blanks around the value are relaxed; the version's digits
// still have to match exactly.
TEST(CatalogueTest, AcceptsVersionWhateverTheNameCase) {
  TempDir dir;
  std::string path = (dir / "lang.lng").string();
  // Section and key names are in odd letter case and the value has blanks around it, yet the file
  // is accepted.
  writeFile(path, "[VELMORA]\nversion = 1.0.0 \n[FrmMain]\ntitle1=Exit\n");
  colLanguage catalogue;
  EXPECT_TRUE(catalogue.initLanguage(path, "Velmora", "1.0.0"));
  EXPECT_EQ(catalogue.ErrorMessage(), "");
  EXPECT_EQ(catalogue.searchItem("frmMain", 1, "&Salir"), "Exit");
}

// Positions start at 1, and keys are compared without regard to letter case.
TEST(CatalogueTest, CollectionByPositionAndKey) {
  colLanguage catalogue;
  ASSERT_NE(catalogue.Add("A", "TITLE1", "one", "k1"), nullptr);
  ASSERT_NE(catalogue.Add("A", "TITLE2", "two"), nullptr);
  ASSERT_NE(catalogue.Add("B", "TITLE1", "three", "k3"), nullptr);
  // "K1" clashes with the existing key "k1" regardless of letter case, so Add refuses it, returns
  // nullptr and adds nothing; the count stays at 3.
  EXPECT_EQ(catalogue.Add("C", "TITLE1", "taken", "K1"), nullptr);
  ASSERT_EQ(catalogue.Count(), 3);

  EXPECT_EQ(catalogue.Item(2)->strValue, "two");
  EXPECT_EQ(catalogue.Item("K3")->strType, "B");
  // Position 0 and the position just past the end both give nullptr rather than failing.
  EXPECT_EQ(catalogue.Item(0), nullptr);
  EXPECT_EQ(catalogue.Item(4), nullptr);
  EXPECT_EQ(catalogue.Item("k2"), nullptr);
  EXPECT_EQ(catalogue.Item(""), nullptr);

  // Removing by key succeeds once; the second attempt finds nothing and reports false.
  EXPECT_TRUE(catalogue.Remove("k1"));
  EXPECT_FALSE(catalogue.Remove("k1"));
  // After one removal only two entries remain, so position 3 is out of range and nothing is
  // removed.
  EXPECT_FALSE(catalogue.Remove(3));
  std::vector<std::string> values;
  for (const clsLanguage& entry : catalogue) values.push_back(entry.strValue);
  EXPECT_EQ(values, (std::vector<std::string>{"two", "three"}));

  // Removing position 1 moves the entry behind it forward, so "three" becomes position 1.
  EXPECT_TRUE(catalogue.Remove(1));
  EXPECT_EQ(catalogue.Item(1)->strValue, "three");
  catalogue.Clear();
  EXPECT_EQ(catalogue.Count(), 0);
  EXPECT_EQ(catalogue.begin(), catalogue.end());
}

// A text the program asks for: its section, its number and the wording the shipped English file
// must give for it.
struct ShippedText {
  const char* section;
  int id;
  const char* english;
};

// Every text the program asks for, with the English wording of the shipped file.
const ShippedText kShippedTexts[] = {
    {"frmMain", 1, "E&xit"},
    {"frmMain", 2, "&New"},
    {"frmMain", 3, "&Edit"},
    {"frmMain", 4, "&Delete"},
    {"frmMain", 5, "New"},
    {"frmMain", 6, "Edit"},
    {"frmMain", 7, "Delete"},
    {"frmMain", 8, "Ready ..."},
    {"frmMain", 9, "Error loading the project file"},
    {"frmMain", 11, "Error loading the news item %1"},
    {"frmMain", 12, "No news item has been selected"},
    {"frmMain", 16, "Error saving the project file"},
    {"frmMain", 17, "Select a channel"},
    {"frmMain", 20, "Fetching the latest news from '%1'"},
    {"frmMain", 21, "New news has arrived from '%1'"},
    {"frmMain", 27, "Select a channel in the list on the left"},
    {"frmMain", 31, "The data of this item cannot be found"},
    {"frmMain", 32, "A folder cannot be added to an RSS channel"},
    {"frmMain", 33, "Select the item to edit"},
    {"frmMain", 34, "An RSS channel cannot be added to another RSS channel"},
    {"frmMain", 35, "&Folder"},
    {"frmMain", 36, "&RSS"},
    {"frmMain", 37, "&Web page"},
    {"frmMain", 38, "Web pages can only be added to folders"},
    {"frmMain", 48, "&Import subscriptions..."},
    {"frmMain", 49, "&Export subscriptions..."},
    {"frmMain", 50, "OPML subscription lists (*.opml *.xml);;All files (*)"},
    {"frmMain", 19, "Do you really want to delete this item?"},
    {"frmMain", 26, "Do you really want to delete this news item?"},
    {"frmMain", 51, "Imported: %1 channels, %2 web pages and %3 folders. Skipped: %4."},
    {"frmMain", 65, "1 channel"},
    {"frmMain", 66, "%1 channels"},
    {"frmMain", 67, "1 web page"},
    {"frmMain", 68, "%1 web pages"},
    {"frmMain", 69, "1 folder"},
    {"frmMain", 70, "%1 folders"},
    {"frmMain", 71, "Imported: %1, %2 and %3. Skipped: %4."},
    {"frmMain", 72, "Do you really want to delete '%1'?"},
    {"frmMain", 73, "Do you really want to delete the news '%1'?"},
    {"frmMain", 74, "Do you really want to delete the folder '%1' and everything in it?"},
    {"frmMain", 52, "%1 cannot be imported: %2"},
    {"frmMain", 53, "Subscriptions exported to %1"},
    {"frmMain", 54, "Cu&t"},
    {"frmMain", 55, "&Paste"},
    {"frmMain", 56, "A folder cannot be moved into itself or one of its subfolders"},
    {"frmMain", 57, "Open in &browser"},
    {"frmMain", 58, "&Copy link"},
    {"frmMain", 59, "... and %1 more"},
    {"frmMain", 60, "%1 cannot be opened in the browser"},
    {"frmMain", 61,
     "%1 of the subscriptions in this file are files on this computer (such as %2), not web "
     "addresses. Subscribe to them too?"},
    {"frmMain", 62, "Open the &article"},
    {"frmMain", 63, "The settings in %1 cannot be read: the usual ones are used."},
    {"frmMain", 64, "&Star or unstar"},
    {"Failures", 19, "Zorvik Pelrin is open on this folder: close it before using this command"},
    {"Failures", 20, "This channel could not be refreshed: %1"},
    {"Failures", 21, "Not a subscription list (OPML)"},
    {"Failures", 22, "Already in the project"},
    {"Failures", 23, "Has no feed address"},
    {"Failures", 24, "Not a web address"},
    {"Failures", 25, "Inside too many folders"},
    {"Failures", 26,
     "Zorvik Pelrin cannot open the folder %1: a command of zorvik-pelrin-cli (process %2) is "
     "using it. Try again when it has finished."},
    {"Failures", 27,
     "Another command of zorvik-pelrin-cli (process %1) is using this folder: try again when it "
     "has finished"},
    {"Failures", 28, "The folder %1 cannot be written: this command cannot keep its changes"},
    {"Failures", 29, "The document nests too many elements: it was read up to line %1"},
    {"Failures", 30, "A file on this computer"},
    {"Failures", 31, "An address cannot contain control characters (line breaks, tabs)"},
    {"RefreshAll", 1, "Refresh now"},
    {"RefreshAll", 2, "Refresh all channels"},
    {"RefreshAll", 3, "Stop refreshing"},
    {"RefreshAll", 4, "Refreshing %1 of %2..."},
    {"RefreshAll", 5, "News arrived from %1 channels"},
    {"RefreshAll", 6, "Fetching '%1'..."},
    {"RefreshAll", 7, "Refresh stopped"},
    {"frmUpdateFolder", 1, "Folder properties"},
    {"frmUpdateFolder", 2, " Properties "},
    {"frmUpdateFolder", 3, "Name:"},
    {"frmUpdateFolder", 4, "&OK"},
    {"frmUpdateFolder", 5, "&Cancel"},
    {"frmUpdateFolder", 6, "Enter the name of the folder"},
    {"frmUpdateRSS", 1, "RSS channel"},
    {"frmUpdateRSS", 2, " Properties "},
    {"frmUpdateRSS", 3, "Name:"},
    {"frmUpdateRSS", 4, "URL:"},
    {"frmUpdateRSS", 5, "User:"},
    {"frmUpdateRSS", 6, "Password:"},
    {"frmUpdateRSS", 7, "&OK"},
    {"frmUpdateRSS", 8, "&Cancel"},
    {"frmUpdateRSS", 9, "Enter the name of the channel"},
    {"frmUpdateRSS", 10, "Enter the address of the channel"},
    {"frmUpdatePageWeb", 1, "Web page"},
    {"frmUpdatePageWeb", 2, " Properties "},
    {"frmUpdatePageWeb", 3, "Name:"},
    {"frmUpdatePageWeb", 4, "URL:"},
    {"frmUpdatePageWeb", 5, "User:"},
    {"frmUpdatePageWeb", 6, "Password:"},
    {"frmUpdatePageWeb", 7, "&OK"},
    {"frmUpdatePageWeb", 8, "&Cancel"},
    {"frmUpdatePageWeb", 9, "Enter the name of the page"},
    {"frmUpdatePageWeb", 10, "Enter the address of the page"},
    {"colRSSChannels", 1, "Last modified:"},
    {"colRSSChannels", 2, "Copyright:"},
    {"colRSSItems", 1, "Category:"},
    {"colRSSItems", 2, "Subject:"},
    {"colRSSItems", 3, "Author:"},
    {"colRSSItems", 4, "Published:"},
    {"colRSSItems", 5, "(untitled)"},
    {"colRSSItems", 6, "Open the article"},
    {"colRSSItems", 7, "Files"},
    {"colRSSItems", 8, "Starred"},
    {"colRSSItems", 9, "... and %1 more news:"},
    {"colRSSItems", 10, "next"},
    {"colRSSItems", 11, "previous"},
    {"AddChannel", 1, "Checking the address..."},
    {"AddChannel", 2, "The page announces several channels; choose one:"},
    {"AddChannel", 3,
     "The address could not be checked: %1\r\nPress OK again to keep it as it is."},
    {"AddChannel", 4, "(the channel's own title)"},
    {"FolderPage", 1, "... and %1 more news in this channel"},
    {"FolderPage", 2, "... and %1 more channels:"},
    {"FileFailures", 1, "the disk is full"},
    {"FileFailures", 2, "the folder is read-only"},
    {"FileFailures", 3, "permission denied"},
    {"FileFailures", 4, "input/output error on the disk"},
    {"FileFailures", 5, "the file or folder does not exist"},
    {"FileFailures", 6, "system error %1"},
    {"FileFailures", 7, "The file %1 cannot be saved: %2"},
    {"FileFailures", 8, "The file %1 cannot be read: %2"},
    {"ReadState", 1, "The news could not be marked as read: %1"},
    {"ReadState", 2, "The news could not be marked as unread: %1"},
    {"HttpStatus", 1, "Bad request (HTTP %1)"},
    {"HttpStatus", 2, "The server asks for a user name and a password (HTTP %1)"},
    {"HttpStatus", 3, "Access denied (HTTP %1)"},
    {"HttpStatus", 4, "Not found (HTTP %1)"},
    {"HttpStatus", 5, "Gone for good (HTTP %1)"},
    {"HttpStatus", 6, "Too many requests: the server asks to wait (HTTP %1)"},
    {"HttpStatus", 7, "Server error (HTTP %1)"},
    {"HttpStatus", 8, "Bad gateway (HTTP %1)"},
    {"HttpStatus", 9, "Service unavailable (HTTP %1)"},
    {"HttpStatus", 10, "The gateway did not answer in time (HTTP %1)"},
    {"HttpStatus", 11, "The server refused the request (HTTP %1)"},
    {"HttpStatus", 12, "Unexpected answer from the server (HTTP %1)"},
    {"SmartFolders", 1, "All unread"},
    {"SmartFolders", 2, "Starred"},
    {"SmartFolders", 3, "Today"},
    {"SmartFolders", 4, "Smart folders"},
    {"frmSettings", 1, "Settings"},
    {"frmSettings", 2, "Reading"},
    {"frmSettings", 3, "Selecting a news shows:"},
    {"frmSettings", 4, "its text, as the feed gives it"},
    {"frmSettings", 5, "its web page"},
    {"frmSettings", 6, "Page text size:"},
    {"frmSettings", 7, "Refreshing"},
    {"frmSettings", 8, "Refresh every channel every:"},
    {"frmSettings", 9, "min"},
    {"frmSettings", 10, "New news"},
    {"frmSettings", 11, "Announce them with:"},
    {"frmSettings", 12, "the program's pop-up"},
    {"frmSettings", 13, "the desktop's notifications"},
    {"frmSettings", 14, "nothing"},
    {"frmSettings", 15, "Pop-up shown for:"},
    {"frmSettings", 16, "s"},
    {"frmSettings", 17, "Keeping news"},
    {"frmSettings", 18, "Keep at most, per channel:"},
    {"frmSettings", 19, "all"},
    {"frmSettings", 20, "news"},
    {"frmSettings", 21, "Keep the news of the last:"},
    {"frmSettings", 22, "days"},
    {"frmSettings", 23, "Also remove unread news"},
    {"frmSettings", 24, "Starred news are always kept."},
    {"frmSettings", 25, "Browser"},
    {"frmSettings", 26, "Open links in:"},
    {"frmSettings", 27, "the desktop's browser"},
    {"frmSettings", 28, "this command:"},
    {"frmSettings", 29, "e.g. firefox --new-window %1"},
    {"frmSettings", 30, "Start and language"},
    {"frmSettings", 31, "Start hidden in the tray"},
    {"frmSettings", 32, "Language:"},
    {"frmSettings", 33, "Spanish (built in)"},
    {"frmSettings", 34, "The settings could not be saved: %1"},
    {"frmSettings", 35, "The language changes at the next start."},
    {"ProjectFile", 1,
     "The project file %1 cannot be read: %2.\r\n\r\nNothing is saved until you choose how to go "
     "on."},
    {"ProjectFile", 2, "Open the last good copy"},
    {"ProjectFile", 3, "Start an empty project"},
    {"ProjectFile", 4, "Quit"},
    {"ProjectFile", 5, "The unreadable file was kept as %1."},
    {"ProjectFile", 6, "The copy %1 was opened; the unreadable file was kept as %2."},
    {"ProjectFile", 7, "The unreadable file could not be moved aside: %1"},
    {"ProjectFile", 8, "The project is not saved while its file cannot be read."},
    {"ProjectFile", 9,
     "Read-only: the folder %1 cannot be written, so changes and new news cannot be kept."},
    {"Retention", 1, "News kept"},
    {"Retention", 2, "As in the general settings"},
    {"Retention", 3, "At most"},
    {"Retention", 4, "news (0: all)"},
    {"Retention", 5, "Those of the last"},
    {"Retention", 6, "days (0: no limit)"},
    {"Schedule", 1, "Refreshed: %1"},
    {"Schedule", 2, "Not refreshed yet"},
    {"Schedule", 3, "Next refresh: %1"},
    {"Schedule", 4, "Refreshed only when asked"},
    {"Schedule", 5, "Next refresh: now"},
    {"Schedule", 6, "Refresh:"},
    {"Schedule", 7, "as in the settings"},
    {"Schedule", 8, "every"},
    {"Schedule", 9, "never automatically"},
    {"Schedule", 10, "min"},
    {"Menus", 1, "&File"},
    {"Menus", 2, "&Edit"},
    {"Menus", 3, "&View"},
    {"Menus", 4, "&Go"},
    {"Menus", 5, "&Channel"},
    {"Menus", 6, "&Help"},
    {"Menus", 7, "&New channel..."},
    {"Menus", 8, "New &folder..."},
    {"Menus", 9, "New &web page..."},
    {"Menus", 10, "&Rename"},
    {"Menus", 11, "&Properties..."},
    {"Menus", 12, "&Search the news"},
    {"Menus", 13, "&Settings..."},
    {"Menus", 14, "&Next news"},
    {"Menus", 15, "&Previous news"},
    {"Menus", 16, "Next &new news"},
    {"Menus", 17, "&First news"},
    {"Menus", 18, "&Last news"},
    {"Menus", 19, "Mark as read or &unread"},
    {"Menus", 20, "Zorvik Pelrin &help"},
    {"Menus", 21, "&About Zorvik Pelrin"},
    {"Menus", 22, "Open the &menu"},
    {"Menus", 23, "&Show or hide"},
    {"Menus", 24, "Version %1"},
    {"Menus", 25, "A news-feed reader for one user."},
    {"Menus", 26, "Libraries:"},
    {"Menus", 27, "%1 %2, licence %3"},
    {"Menus", 28, "&Close"},
    {"Popup", 1, "New news from '%1'"},
    {"Popup", 2, "New news from %1 channels"},
    {"Popup", 3, "and %1 more"},
    {"Popup", 4, "Mark all as read"},
    {"Popup", 5, "Show"},
    {"CommandLine", 1, "Usage: %1 [OPTION]... COMMAND [ARGUMENT]..."},
    {"CommandLine", 2, "Commands:"},
    {"CommandLine", 3,
     "tree                 the project as a tree: type, title, address and key a line"},
    {"CommandLine", 4,
     "parse SOURCE         a feed (a path, file:// or http(s):// address) read as a channel reads "
     "it, as JSON"},
    {"CommandLine", 5, "refresh              refreshes every channel of the project once"},
    {"CommandLine", 6,
     "page KEY             writes the news page of an item or a news item to tempRSS.html"},
    {"CommandLine", 7, "discover ADDRESS     the feeds a web page announces, one a line"},
    {"CommandLine", 8, "import-opml FILE [FOLDER-KEY]  adds the subscriptions of an OPML file"},
    {"CommandLine", 9,
     "export-opml [FILE]   the subscriptions as OPML (to standard output without FILE)"},
    {"CommandLine", 10, "Options:"},
    {"CommandLine", 11, "--data FOLDER   uses FOLDER as the data folder"},
    {"CommandLine", 12, "--help          shows this help and ends"},
    {"CommandLine", 13, "--version       shows the version and ends"},
    {"CommandLine", 14, "Exit status:"},
    {"CommandLine", 15, "0  done"},
    {"CommandLine", 16,
     "1  the command failed (the project or a feed could not be read or written)"},
    {"CommandLine", 17, "2  the command line is not valid"},
    {"CommandLine", 18, "3  the window or another command is using the data folder"},
    {"CommandLine", 19, "%1: unknown option '%2'"},
    {"CommandLine", 20, "%1: the option '%2' needs a value"},
    {"CommandLine", 21, "%1: one argument too many '%2'"},
    {"CommandLine", 22, "Try '%1 --help' for more information."},
    {"CommandLine", 23, "Usage: %1 [OPTION]... [ADDRESS]"},
    {"CommandLine", 24,
     "Opens the news reader. With an ADDRESS (feed:, feeds:, http://, https://, file:// or a feed "
     "file) it opens the new-channel dialog with it, in the open window if there is one."},
    {"CommandLine", 25, "--refresh-all   refreshes every channel now (also in the open window)"},
    {"CommandLine", 26, "0  the window was closed, or the open window took the request"},
    {"CommandLine", 27, "1  the window could not open"},
    {"CommandLine", 28, "%1: '%2' is neither a feed's address nor a file"},
    {"CommandLine", 29, "%1: the command is missing"},
    {"CommandLine", 30, "%1: unknown command or wrong arguments '%2'"},
    {"CommandLine", 31,
     "search QUERY [--scope KEY] [--json]  finds news among all those kept (or in the channels of "
     "KEY): title, channel, date and key a line, or JSON"},
    {"CommandLine", 32, "Zorvik Pelrin is using this folder: searching its index as it is now"},
    {"CommandLine", 33,
     "This folder has no search index yet: the window makes it, or this command while the window "
     "is closed"},
    {"CommandLine", 34, "The search index cannot be read"},
    {"Search", 1, "Search &all channels"},
    {"Search", 2, "&Save the search"},
    {"Search", 3, "In this list"},
    {"Search", 4, "In all channels"},
    {"Search", 5, "Newest first"},
    {"Search", 6, "Best match first"},
    {"Search", 7, "Where to search"},
    {"Search", 8, "Save the search"},
    {"Search", 9, "Search the list (Ctrl+F): the search index is being prepared…"},
    {"Search", 10, "Found: %1"},
    {"Search", 11, "Search saved: %1"},
    {"Search", 12, "Results for “%1” in all channels"},
};

// Loads the English file shipped with the sources and checks every entry of kShippedTexts. The
// order of the table does not matter, since each text is searched on its own.
TEST(ShippedLanguageFile, GivesEnglishForEveryText) {
  colLanguage catalogue;
  // On refusal the assertion prints ErrorMessage, so a version mismatch in the shipped file is
  // reported clearly instead of appearing as a long run of wrong texts.
  ASSERT_TRUE(catalogue.initLanguage(ZP_SOURCE_DIR "/assets/Data/English.lng", "Velmora", "1.0.0"))
      << catalogue.ErrorMessage();
  // kFallback stands in for the built-in text, so an entry missing from the file appears as
  // "<fallback>" rather than passing because the built-in wording happens to be right.
  for (const ShippedText& text : kShippedTexts) {
    EXPECT_EQ(catalogue.searchItem(text.section, text.id, kFallback), text.english)
        << text.section << " " << text.id;
  }
}

}  // namespace
}  // namespace zp
