/*
 * Converts text between UTF-8, ISO-8859-1 and Windows-1252, checks and repairs UTF-8, and writes
 * text into XML as CDATA sections or attribute values. One private decoder reads a UTF-8 sequence.
 * On a bad one it returns the single byte as its own value and steps one byte. Callers tell such a
 * stray byte by that one-byte step with a value of 0x80 or more, and take it as an ISO-8859-1 or
 * Windows-1252 character. appendUtf8 is the one encoder, and kC1 supplies the characters for bytes
 * 0x80-0x9F.
 */
#include "base/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zp {
namespace {

// Decodes one UTF-8 sequence at s[i]; on an invalid sequence returns the byte
// itself as a character of one byte.
char32_t decode(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte gives the length: 0xC0-0xDF two bytes, 0xE0-0xEF three, 0xF0-0xF7 four. A
  // continuation byte or 0xF8-0xFF gives 0, a stray byte.
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 1) return s[i++] & 0x7F;
  // A sequence cut off by the end of s is also taken byte by byte.
  if (len == 0 || i + len > s.size()) return byte(i++);
  // Keeps the lead byte's payload bits: masks 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4. For C3
  // A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = b & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char c = byte(i + k);
    if ((c >> 6) != 0x2) return byte(i++);
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, values past U+10FFFF and surrogates are refused as well: C0 80 would give 0,
  // below kMin[2], so only the byte 0xC0 is returned.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return byte(i++);
  i += len;
  return cp;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  // Out-of-range values and surrogates are written as U+FFFD, so every value yields well-formed
  // UTF-8; 0xE9 becomes C3 A9.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

bool isXmlChar(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string latin1ToUtf8(std::string_view latin1) {
  std::string out;
  // Each byte of 0x80 or more grows to two bytes; the reserve guesses that one byte in eight does.
  out.reserve(latin1.size() + latin1.size() / 8);
  for (char c : latin1) appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string utf8ToLatin1(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t run = i;  // ASCII passes through in whole runs
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
    out.append(utf8.data() + i, run - i);
    if (run == utf8.size()) break;
    i = run;
    char32_t cp = decode(utf8, i);
    // A stray byte comes back as its own value and passes through unchanged. C3 A9 becomes the
    // byte E9, while E2 82 AC, above 0xFF, becomes '?'.
    out += cp <= 0xFF ? static_cast<char>(cp) : '?';
  }
  return out;
}

void utf8ToLatin1InPlace(std::string& text) {
  // Every character takes at least one byte and gives one: the write position
  // never passes the read position.
  size_t w = 0;
  for (size_t i = 0; i < text.size();) {
    size_t run = i;
    while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
    // Copying forward is fine here: w never passes i, so the destination starts before the source
    // run.
    if (w != i) std::copy(text.begin() + i, text.begin() + run, text.begin() + w);
    w += run - i;
    if (run == text.size()) break;
    i = run;
    char32_t cp = decode(text, i);
    text[w++] = cp <= 0xFF ? static_cast<char>(cp) : '?';
  }
  text.resize(w);
}

std::string_view utf8PrefixOfAtMost(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool isValidUtf8(std::string_view bytes) {
  // The well-formed sequences of Unicode's table 3-7, checked in place: a
  // feed's whole text passes here, and its fields again.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (p < end) {
    // Runs of ASCII, most of any feed, eight bytes at a time.
    if (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      // A zero result of the mask means none of the eight bytes has its top bit set; memcpy reads
      // them without needing alignment.
      if ((word & 0x8080808080808080ull) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char b = *p;
    if (b < 0x80) {
      ++p;
    } else if (b < 0xC2) {
      // Bytes 0x80-0xC1: a continuation byte, or C0 and C1, which could only start overlong forms.
      return false;  // a continuation byte first, or an overlong form of ASCII
    } else if (b < 0xE0) {
      if (end - p < 2 || !continuation(p[1])) return false;
      p += 2;
    } else if (b < 0xF0) {
      if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return false;
      // After E0 the second byte must be at least A0, and after ED it must be below A0 (ED A0
      // would start U+D800).
      if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xED && p[1] >= 0xA0))
        return false;  // overlong, or a surrogate
      p += 3;
    } else if (b < 0xF5) {
      if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
        return false;
      // After F0 the second byte must be at least 90, and after F4 below 90; F4 90 would start
      // U+110000.
      if ((b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] >= 0x90))
        return false;  // overlong, or beyond U+10FFFF
      p += 4;
    } else {
      // F5-FF never occur in UTF-8.
      return false;
    }
  }
  return true;
}

namespace {
// The characters given to the bytes 0x80-0x9F, indexed by byte minus 0x80.
constexpr char16_t kC1[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                              0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    // Bytes 0xA0-0xFF map to the code point of the same value, and 0x80-0x9F go through kC1.
    if (b < 0x80)
      out += c;
    else
      appendUtf8(out, b < 0xA0 ? kC1[b - 0x80] : b);
  }
  return out;
}

// A C1 control in UTF-8 is 0xC2 followed by 0x80-0x9F: only those lead
// bytes are looked at, found by memchr.
bool hasC1Controls(std::string_view utf8) {
  // The loop stops when 0xC2 is the last byte, since it then has no second byte to test.
  for (std::size_t at = utf8.find('\xC2'); at != std::string_view::npos && at + 1 < utf8.size();
       at = utf8.find('\xC2', at + 1)) {
    // The second byte 0x80-0x9F makes C2 xx one of U+0080-U+009F.
    if (static_cast<unsigned char>(utf8[at + 1]) < 0xA0 &&
        static_cast<unsigned char>(utf8[at + 1]) >= 0x80)
      return true;
  }
  return false;
}

std::string c1ControlsAsWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 8);
  std::size_t copied = 0;
  for (std::size_t at = utf8.find('\xC2'); at != std::string_view::npos && at + 1 < utf8.size();
       at = utf8.find('\xC2', at + 1)) {
    const auto next = static_cast<unsigned char>(utf8[at + 1]);
    if (next < 0x80 || next >= 0xA0) continue;
    // copied marks the first input byte not yet written. The text before each pair goes out
    // unchanged, and C2 85 becomes the UTF-8 of kC1[5].
    out.append(utf8, copied, at - copied);
    appendUtf8(out, kC1[next - 0x80]);
    copied = at + 2;
  }
  out.append(utf8, copied);
  return out;
}

std::string asValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (size_t i = 0; i < bytes.size();) {
    const size_t start = i;
    decode(bytes, i);
    const auto b = static_cast<unsigned char>(bytes[start]);
    // A stray byte is taken as Windows-1252. Valid sequences and ASCII are copied as they are, so
    // the result is UTF-8 throughout.
    if (i == start + 1 && b >= 0x80)
      appendUtf8(out, b < 0xA0 ? kC1[b - 0x80] : b);
    else
      out.append(bytes.substr(start, i - start));
  }
  return out;
}

std::string toUtf8Guessing(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t before = i;
    char32_t cp = decode(bytes, i);
    // One stray byte makes the whole input be converted as Latin-1, valid sequences before it
    // included. "caf\xE9" has E9 with too few bytes after it, so it is converted.
    if (i == before + 1 && cp >= 0x80) return latin1ToUtf8(bytes);  // not UTF-8
  }
  return std::string(bytes);
}

void appendCdata(std::string& out, std::string_view value) {
  // libxml2 refuses a CDATA section of more than 10,000,000 bytes (without
  // XML_PARSE_HUGE, which lifts every other limit too): a long text goes into
  // several sections.
  constexpr size_t kMaxSection = 1 << 20;
  out += "<![CDATA[";
  // sectionStart is where the current section's content begins in out; runStart is the first byte
  // of value not yet appended, and bytes are appended in runs by flush.
  size_t sectionStart = out.size();
  size_t runStart = 0;
  auto flush = [&](size_t end) { out.append(value.substr(runStart, end - runStart)); };
  for (size_t i = 0; i < value.size();) {
    // The section's length, pending bytes counted. The check runs only at character starts, so a
    // UTF-8 sequence is never split between sections.
    if (out.size() + (i - runStart) - sectionStart >= kMaxSection) {
      flush(i);
      out += "]]><![CDATA[";
      sectionStart = out.size();
      runStart = i;
    }
    unsigned char b = static_cast<unsigned char>(value[i]);
    if (b >= 0x20 && b < 0x80) {
      // A literal "]]>" would end the section, so it is split. "a]]>b" becomes
      // <![CDATA[a]]]]><![CDATA[>b]]>.
      if (b == '>' && i >= 2 && value[i - 1] == ']' && value[i - 2] == ']') {
        flush(i);  // "]]" stays in this section, ">" opens the next one
        out += "]]><![CDATA[";
        sectionStart = out.size();
        runStart = i;
      }
      ++i;
      continue;
    }
    size_t start = i;
    char32_t cp = decode(value, i);
    // A stray byte is written as the UTF-8 of its ISO-8859-1 character.
    bool wasByte = (i == start + 1 && b >= 0x80);  // invalid UTF-8: keep as Latin-1
    if (wasByte) {
      flush(start);
      appendUtf8(out, cp);
      runStart = i;
    } else if (cp == 0x9 || cp == 0xA || (cp >= 0xA0 && cp <= 0xFF) || (cp >= 0x80 && cp < 0xA0)) {
      // representable inside the section as it is
    } else {
      // Every other character leaves the section: a carriage return (which XML's line-end handling
      // would turn into a line feed), any above U+00FF, and the C0 controls, which are dropped.
      flush(start);
      runStart = i;
      if (!isXmlChar(cp)) continue;
      char ref[24];
      // U+263A gives ]]>&#x263A;<![CDATA[; the longest form, for U+10FFFF, takes 22 bytes of the
      // 24.
      std::snprintf(ref, sizeof ref, "]]>&#x%X;<![CDATA[", static_cast<unsigned>(cp));
      out += ref;
      sectionStart = out.size();
    }
  }
  flush(value.size());
  out += "]]>";
}

std::string cdata(std::string_view value) {
  std::string out;
  appendCdata(out, value);
  return out;
}

void appendAttributeValue(std::string& out, std::string_view value) {
  for (size_t i = 0; i < value.size();) {
    const size_t start = i;
    const char32_t cp = decode(value, i);
    // Characters XML does not allow are dropped; a stray byte's value, 0x80-0xFF, is allowed.
    if (!isXmlChar(cp)) continue;
    const std::string_view named = cp == '&'    ? "&amp;"
                                   : cp == '<'  ? "&lt;"
                                   : cp == '\'' ? "&apos;"
                                   : cp == '"'  ? "&quot;"
                                                : "";
    if (!named.empty()) {
      out += named;
    } else if (cp == 0x9 || cp == 0xA || cp == 0xD || cp > 0xFF) {
      // A blank other than the space would read back as a space; above
      // ISO-8859-1 a reference keeps the file in it.
      char ref[16];
      // A tab gives &#x9;; the longest form, &#x10FFFF;, fits the 16 bytes.
      std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(cp));
      out += ref;
    } else if (i == start + 1 && cp >= 0x80) {
      appendUtf8(out, cp);  // a byte that is not UTF-8: its ISO-8859-1 character
    } else {
      out.append(value.substr(start, i - start));
    }
  }
}

std::string xmlCharactersOnly(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    const size_t start = i;
    const char32_t cp = decode(value, i);
    // Characters XML does not allow are dropped and stray bytes re-encoded, so the result is UTF-8
    // of XML characters only.
    if (!isXmlChar(cp)) continue;
    if (i == start + 1 && cp >= 0x80)
      appendUtf8(out, cp);  // a byte that is not UTF-8: its ISO-8859-1 character
    else
      out.append(value.substr(start, i - start));
  }
  return out;
}

std::string withoutControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Every byte of 0x20 or more is kept, DEL and all non-ASCII bytes included; vertical tab and
    // form feed become spaces, and the other C0 controls are dropped. "a\0b\fc" gives "ab c".
    if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r')
      out += c;
    else if (c == '\v' || c == '\f')
      out += ' ';
  }
  return out;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  // Blanks here are only space, tab, CR and LF; the result views s's own bytes.
  return s;
}

std::string upperCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : static_cast<char>(b);
      ++i;
      continue;
    }
    size_t start = i;
    char32_t cp = decode(utf8, i);
    // A stray byte is copied unchanged.
    if (i == start + 1) {
      out += utf8[start];
      continue;
    }
    // Only à-þ in the Latin-1 range, except U+00F7, become capitals by subtracting 0x20 (é 0xE9 to
    // É 0xC9); ÿ and letters past U+00FF stay as they are.
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) cp -= 0x20;
    appendUtf8(out, cp);
  }
  return out;
}

// Trims, then uppercases: "  abc \n" gives "ABC".
std::string comparable(std::string_view s) { return upperCase(trimBlanks(s)); }

}  // namespace zp
