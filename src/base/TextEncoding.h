#pragma once
// Text helpers shared by the file writers and the comparisons of the program.
// Inside the program every text is UTF-8; the project file, the cache files and
// the language file are ISO-8859-1 on disk.
#include <cstddef>
#include <string>
#include <string_view>

namespace zp {

// Appends one character as UTF-8; a surrogate or a value beyond U+10FFFF
// becomes U+FFFD.
void appendUtf8(std::string& out, char32_t cp);
// ISO-8859-1 bytes to UTF-8.
std::string latin1ToUtf8(std::string_view latin1);
// UTF-8 to ISO-8859-1 bytes. A character outside ISO-8859-1 becomes "?";
// bytes that are not valid UTF-8 are taken as ISO-8859-1 characters.
std::string utf8ToLatin1(std::string_view utf8);
// utf8ToLatin1 in the same string, which never grows: no second copy of a
// large text.
void utf8ToLatin1InPlace(std::string& text);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
// or values beyond U+10FFFF).
bool isValidUtf8(std::string_view bytes);
// The longest start of text of at most max bytes that ends between UTF-8
// characters (a cut there never splits one).
std::string_view utf8PrefixOfAtMost(std::string_view text, std::size_t max);
// windows-1252 bytes to UTF-8, as the WHATWG encoding standard reads them
// (also for texts labelled ISO-8859-1): 0x80-0x9F are curly quotes, the euro
// sign and the like; the five bytes it leaves undefined stay C1 characters.
std::string windows1252ToUtf8(std::string_view bytes);
// True when the UTF-8 text holds a C1 control (U+0080-U+009F).
bool hasC1Controls(std::string_view utf8);
// The UTF-8 text with each C1 control read as the windows-1252 character of
// its byte (U+0092 as U+2019 and so on), as HTML reads numeric references;
// the five that windows-1252 leaves undefined stay.
std::string c1ControlsAsWindows1252(std::string_view utf8);
// The bytes with every sequence that is not valid UTF-8 read byte by byte as
// windows-1252; valid UTF-8 stays as it is.
std::string asValidUtf8(std::string_view bytes);
// UTF-8 when the bytes are valid UTF-8, otherwise read as ISO-8859-1.
std::string toUtf8Guessing(std::string_view bytes);

// The value as an XML CDATA section that survives an ISO-8859-1 file: "]]>"
// splits the section, a character outside ISO-8859-1 and a carriage return are
// written as character references between sections, and characters that XML
// cannot carry at all are dropped; a text of more than 1 MiB goes into several
// sections, as libxml2 reads none over 10,000,000 bytes. The result is UTF-8
// whose characters all lie in ISO-8859-1, so utf8ToLatin1 of it loses nothing.
std::string cdata(std::string_view value);
// Appends cdata(value) to out; the hot path of the cache file writer.
void appendCdata(std::string& out, std::string_view value);

// Appends the value as the text of an XML attribute between single or double
// quotes, kept as cdata keeps its text: it survives an ISO-8859-1 file and
// reads back as it was (references for the quotes, "&", "<", the blanks that
// attribute reading would turn into spaces and the characters beyond
// ISO-8859-1; characters XML cannot carry are dropped).
void appendAttributeValue(std::string& out, std::string_view value);

// The value without the characters that XML 1.0 cannot carry (control
// characters, U+FFFE, U+FFFF); bytes that are not valid UTF-8 are taken as
// ISO-8859-1 characters.
std::string xmlCharactersOnly(std::string_view value);

// An ASCII control character (C0 or DEL): no part of an address, a file
// name or a header value.
inline bool isAsciiControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The text without the C0 controls XML forbids (all but tab, line feed and
// carriage return): vertical tab and form feed (line and page breaks to word
// processors) become spaces, the others go. For text the XML parser has not
// checked (a feed repaired before it is read again, a text decoded from
// base64) that must still fit the cache file.
std::string withoutControlCharacters(std::string_view text);

// Blanks (space, tab, CR, LF) removed at both ends.
std::string_view trimBlanks(std::string_view s);
// Upper case of ASCII and of the ISO-8859-1 letters; other characters as they are.
std::string upperCase(std::string_view utf8);
// upperCase(trimBlanks(s)): the form in which links, titles and dates are compared.
std::string comparable(std::string_view s);

}  // namespace zp
