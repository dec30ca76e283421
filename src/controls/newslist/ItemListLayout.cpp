/*
 * Breaks a text into lines that fit a box, ending with kEllipsis when it overflows, and places the
 * parts of a news row in twips from the row's size. It then maps a point to the part under it and
 * a part to its rectangle. arrangeItemList starts from itemListDesign and overwrites places step
 * by step, so a skipped step leaves design values behind. itemListPartAt and itemListPartRect must
 * be given the arrangement the row was drawn or hit-tested with.
 */
#include "controls/newslist/ItemListLayout.h"

#include <cmath>

namespace zp {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character, so cuts are
// made only before such bytes.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The first word of text from at on, at moved past it; empty at the end.
std::string_view nextWord(std::string_view text, std::size_t& at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  // Leading blanks are skipped first, so the returned view is empty only once the text is used up.
  const std::size_t start = at;
  while (at < text.size() && !isBlank(text[at])) ++at;
  return text.substr(start, at - start);
}

// How many bytes of word, whole characters, fit before suffix: the most that
// fit, at least one character when atLeastOne.
std::size_t fittingPrefix(std::string_view word, std::string_view suffix, bool atLeastOne,
                          double width, const std::function<double(std::string_view)>& widthOf) {
  std::size_t fit = 0;
  // end steps through byte offsets but measures only at character boundaries or the word's end,
  // and stops at the first prefix that is too wide with the suffix.
  for (std::size_t end = 1; end <= word.size(); ++end) {
    if (end < word.size() && !startsCharacter(word[end])) continue;
    if (widthOf(std::string(word.substr(0, end)) + std::string(suffix)) > width) break;
    fit = end;
  }
  // When nothing fits and atLeastOne is set, one whole character is taken anyway, so a word wider
  // than the box still moves forward.
  if (fit == 0 && atLeastOne && !word.empty()) {
    fit = 1;
    while (fit < word.size() && !startsCharacter(word[fit])) ++fit;
  }
  return fit;
}

}  // namespace

std::vector<std::string> fitTextLines(std::string_view text, int maxLines, double width,
                                      const std::function<double(std::string_view)>& widthOf) {
  std::vector<std::string> lines;
  // No lines are allowed, so nothing is measured.
  if (maxLines <= 0) return lines;
  std::string line;
  std::vector<std::size_t> wordEnds;  // where each word of line ends
  std::size_t at = 0;
  std::string_view word = nextWord(text, at);
  while (!word.empty()) {
    // The next word is tried after one space, which is why runs of blanks read as one.
    std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
    if (widthOf(longer) <= width) {
      line = std::move(longer);
      // The byte length after each word lets the last-line case cut back to a word boundary.
      wordEnds.push_back(line.size());
      word = nextWord(text, at);
      continue;
    }
    // Reached only when the word does not fit. If the next line to be written is the last allowed
    // one, the text is cut here. Example: widthOf gives one unit per character, with kEllipsis
    // counted as one unit; width 10, maxLines 2, text "alpha beta gamma delta". The first line is
    // "alpha beta". "gamma delta" does not fit on the second and last line, so "gamma" plus the
    // ellipsis (6 units) is written.
    if (static_cast<int>(lines.size()) + 1 == maxLines) {
      // The last line, and more text than it holds: its whole words that
      // fit with the ellipsis, else as much of its first word as fits.
      for (std::size_t n = wordEnds.size(); n-- > 0;) {
        std::string shorter = line.substr(0, wordEnds[n]);
        while (!shorter.empty() &&
               (shorter.back() == ',' || shorter.back() == ';' || shorter.back() == ':'))
          shorter.pop_back();
        shorter += kEllipsis;
        if (widthOf(shorter) <= width) {
          lines.push_back(std::move(shorter));
          return lines;
        }
      }
      // No whole-word prefix fits with the ellipsis. The line's first word, or the pending word
      // when the line is empty, is cut to whole characters. With atLeastOne false the cut may be
      // empty, leaving the ellipsis alone.
      const std::string_view first =
          wordEnds.empty() ? word : std::string_view(line).substr(0, wordEnds[0]);
      lines.push_back(
          std::string(first.substr(0, fittingPrefix(first, kEllipsis, false, width, widthOf))) +
          std::string(kEllipsis));
      return lines;
    }
    // An empty line means the word alone is wider than the box. The fitted part gets a line of its
    // own, and the rest stays in word to be tried again.
    if (line.empty()) {
      // A word wider than the box: as much of it as fits on a line of its own.
      const std::size_t fit = fittingPrefix(word, {}, true, width, widthOf);
      lines.emplace_back(word.substr(0, fit));
      word.remove_prefix(fit);
      if (word.empty()) word = nextWord(text, at);
      continue;
    }
    // The word did not fit after other words. The line is closed and word is not advanced, so it
    // is retried on the empty line.
    lines.push_back(std::move(line));
    line.clear();
    wordEnds.clear();
  }
  // The text ran out before the line limit, so the unfinished line is kept.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

ItemListArrangement itemListDesign() {
  ItemListArrangement a;
  a.imgMain = {60, 60, 315, 285};
  a.lblCaption = {630, 150, 4695, 225};
  a.lblSubCaption = {4260, 90, 810, 195};
  a.imgChecked = {6000, 60, 315, 285};
  a.lblDescription = {120, 690, 6345, 225};
  return a;
}

// Example: width 7000, height 825, subCaptionWidth 800. The check image goes to left 6635. The
// caption gets width 5470 at top 80, left 415. The sub-caption goes to left 5785. The description
// gets top 335, width 6525 and height 460. A thumbnail gets width round(613.33) = 613, which
// leaves the text 5852 from left 1088, enough to keep it.
ItemListArrangement arrangeItemList(double width, double height, double subCaptionWidth,
                                    bool withThumbnail) {
  ItemListArrangement a = itemListDesign();
  const double w = width, h = height;
  a.lblSubCaption.width = subCaptionWidth;

  a.imgMain.top = 50;
  a.imgMain.left = 50;

  a.imgChecked.top = a.imgMain.top;
  a.imgChecked.left = w - a.imgChecked.width - 50;

  const double captionWidth =
      w - a.imgMain.width - a.imgChecked.width - a.lblSubCaption.width - 100;
  // With a negative width the caption keeps its design top 150 and left 630. The sub-caption's top
  // and the description's left then follow those values.
  if (captionWidth >= 0) {
    a.lblCaption.top = a.imgMain.top + (a.imgMain.height - a.lblCaption.height) / 2;
    a.lblCaption.left = a.imgMain.left + a.imgMain.width + 50;
    a.lblCaption.width = captionWidth;
  }

  a.lblSubCaption.top = a.lblCaption.top;
  a.lblSubCaption.left = w - a.lblSubCaption.width - a.imgChecked.width - 100;

  const double descriptionTop = a.imgMain.top + a.imgMain.height;
  const double descriptionLeft = a.lblCaption.left;
  const double descriptionWidth = w - descriptionLeft - 60;
  const double descriptionHeight = h - descriptionTop - 30;
  // The description and the thumbnail stay at their design places. imgThumbnail stays empty.
  if (descriptionWidth < 0 || descriptionHeight < 0) return a;
  a.lblDescription = {descriptionLeft, descriptionTop, descriptionWidth, descriptionHeight};
  if (withThumbnail) {
    constexpr double kGap = 60;
    const double pictureWidth = std::round(descriptionHeight * 4 / 3);
    const double textLeft = descriptionLeft + pictureWidth + kGap;
    const double textWidth = w - textLeft - 60;
    // The thumbnail is placed only when the text beside it keeps kThumbnailLeastTextWidth;
    // otherwise the description keeps its full box.
    if (textWidth >= kThumbnailLeastTextWidth) {
      a.imgThumbnail = {descriptionLeft, descriptionTop, pictureWidth, descriptionHeight};
      a.lblDescription = {textLeft, descriptionTop, textWidth, descriptionHeight};
    }
  }
  return a;
}

RowPart itemListPartAt(const ItemListArrangement& a, double width, double height, double x,
                       double y) {
  if (!ItemListRect{0, 0, width, height}.contains(x, y)) return RowPart::None;
  // The order of tests gives the check image priority, then the main icon, caption and
  // description; the sub-caption is never tested.
  if (a.imgChecked.contains(x, y)) return RowPart::CheckImage;
  if (a.imgMain.contains(x, y)) return RowPart::MainIcon;
  if (a.lblCaption.contains(x, y)) return RowPart::Caption;
  if (a.lblDescription.contains(x, y)) return RowPart::Description;
  return RowPart::Body;
}

ItemListRect itemListPartRect(const ItemListArrangement& a, double width, double height,
                              RowPart part) {
  switch (part) {
    case RowPart::MainIcon:
      return a.imgMain;
    case RowPart::Caption:
      return a.lblCaption;
    case RowPart::SubCaption:
      return a.lblSubCaption;
    case RowPart::CheckImage:
      return a.imgChecked;
    case RowPart::Description:
      return a.lblDescription;
    // Body and None both give the whole row.
    case RowPart::Body:
    case RowPart::None:
      break;
  }
  return {0, 0, width, height};
}

}  // namespace zp
