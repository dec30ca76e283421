#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zp {

// What a reader reads of an HTML fragment: its text, with entities decoded,
// script and style left out, blocks (paragraphs, headings, list items, table
// cells, line breaks) apart by a blank, and runs of white space folded to one
// blank, none at either end. Text without markup comes back with its white
// space folded. UTF-8.
// HTML that only the parser reads right goes to it; the rest (most news)
// is read in one pass that gives the same text.
std::string htmlToPlainText(std::string_view html);
// The same text, always through the parser: what the one-pass reading is
// checked against.
std::string htmlToPlainTextByParser(std::string_view html);

// The start of html that a list row, showing a few lines of it, reads: its
// first kPreviewBytes, and of those only what comes before the
// kPreviewTags + 1st "<", never cut inside a UTF-8 character. It bounds the
// cost of a row's text whatever the feed wrote (the HTML parser's tree
// building grows with the square of the nesting, and a row is read on every
// repaint).
std::string_view previewStart(std::string_view html);
inline constexpr std::size_t kPreviewBytes = 16 * 1024;
inline constexpr std::size_t kPreviewTags = 1000;

// The text without what HTML cannot carry as it is, so that written into a
// page it reads back the same: control characters other than tab, line feed
// and form feed, and the noncharacters U+FDD0..U+FDEF and U+xFFFE, U+xFFFF
// (which a parser reads as U+FFFD) are dropped; a carriage return (read as a
// line feed) becomes one. Bytes that are not UTF-8 become U+FFFD, so the
// result is always valid UTF-8.
std::string carriableText(std::string_view utf8);

}  // namespace zp
