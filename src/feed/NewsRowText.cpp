/*
 * Turns a news's title and HTML into the short, one-line texts of a list row, measuring length in
 * UTF-8 code points rather than bytes.
 */
#include "feed/NewsRowText.h"

#include "feed/HtmlText.h"

namespace zp {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A byte of the form 10xxxxxx continues a UTF-8 character; every other byte starts one, so
// counting these counts characters.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string collapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!isBlank(c))
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  // Leading blanks never enter out, but a final run of blanks leaves one trailing blank, dropped
  // here.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string cutOnWord(std::string_view text, std::size_t maxChars) {
  if (maxChars == 0) return {};
  // Where the character after the first maxChars - 1 starts: room for the "…".
  std::size_t chars = 0, limit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!startsCharacter(text[i])) continue;
    if (chars == maxChars - 1) limit = i;
    if (++chars > maxChars) break;
  }
  // E.g. "hello world again" with maxChars 8: limit is 7 (the "o" of "world"), the blank at 5 is
  // at least 7 / 2 (bytes), so the result is "hello…", six characters.
  if (chars <= maxChars) return std::string(text);
  std::size_t cut = limit;
  std::size_t blank = limit;
  while (blank > 0 && !isBlank(text[blank])) --blank;
  if (blank > 0 && blank >= limit / 2) cut = blank;
  // No blank, comma or colon before the ellipsis.
  while (cut > 0 && (isBlank(text[cut - 1]) || text[cut - 1] == ',' || text[cut - 1] == ';' ||
                     text[cut - 1] == ':'))
    --cut;
  return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";
}

NewsRowTexts newsRowTexts(std::string_view title, std::string_view html,
                          std::string_view untitled) {
  NewsRowTexts row;
  const std::string plain = collapseBlanks(htmlToPlainText(previewStart(html)));
  row.text = cutOnWord(plain, kRowTextChars);
  row.caption = collapseBlanks(title);
  if (row.caption.empty())
    row.caption = plain.empty() ? std::string(untitled) : cutOnWord(plain, kRowCaptionChars);
  return row;
}

}  // namespace zp
