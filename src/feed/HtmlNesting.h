#pragma once
// A guard for the HTML parser. Its tree building costs, for every tag, a walk
// of the open elements, so a text of a megabyte of nested tags keeps it busy
// for minutes; and it reopens every formatting element still open (<b>,
// <font>...) in each block that follows, so 500 of them and 250,000 "<p>x"
// make a tree of 125 million elements. Texts that nest deeper than browsers
// build (512 elements), or would make the parser reopen more than a million
// elements, are read without their tags: their words survive, their markup
// does not.
#include <cstddef>
#include <string>
#include <string_view>

namespace zp {

inline constexpr std::size_t kMaxHtmlNesting = 512;
inline constexpr std::size_t kMaxReopenedElements = 1'000'000;

// True when html may open more than kMaxHtmlNesting elements at once, or
// have the parser reopen more than kMaxReopenedElements: a linear scan that
// counts start tags up and end tags down, leaving out what never nests (void
// elements, comments and declarations) and the elements that a sibling of
// their kind closes (p, li, td, option...), and that adds up, tag by tag, the
// formatting elements open.
bool nestsTooDeep(std::string_view html);

// html without its tags ("<" and a letter, "/", "!" or "?", up to the next
// ">"), so that the parser reads only text and references; words that a tag
// held apart stay apart by one blank.
std::string withoutTags(std::string_view html);

}  // namespace zp
