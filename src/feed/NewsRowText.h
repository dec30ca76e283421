#pragma once
// The texts of a news row: short, on one line each, plain. A row shows a
// line of its caption and two or three of its text, so it never holds a
// whole article; the page shows that.
#include <cstddef>
#include <string>
#include <string_view>

namespace zp {

// How long a row's texts are at most, in characters: a caption made from the
// text's start, and the text.
inline constexpr std::size_t kRowCaptionChars = 80;
inline constexpr std::size_t kRowTextChars = 300;

// Blanks, tabs, line breaks and indentation as single blanks, none at either end.
std::string collapseBlanks(std::string_view text);

// text when it has at most maxChars characters (UTF-8 code points); else its
// start, cut after a whole word and ended with "…", maxChars in all. A start
// whose last word ends before half of maxChars (a long address, a text
// without blanks) is cut inside the word instead.
std::string cutOnWord(std::string_view text, std::size_t maxChars);

struct NewsRowTexts {
  std::string caption, text;
};

// A news row's caption and text from its title and its HTML text: the title
// on one line; without one, the start of the text, or untitled when the text
// is empty too. The text is the plain text of the HTML, cut.
NewsRowTexts newsRowTexts(std::string_view title, std::string_view html, std::string_view untitled);

}  // namespace zp
