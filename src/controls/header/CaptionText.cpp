/*
 * Converts a header caption between its typed form, with "|" marking new lines, and its shown form
 * with CR LF breaks.
 */
#include "controls/header/CaptionText.h"

namespace zp {

std::string DoMultiLining(std::string_view sText) {
  std::string shown;
  shown.reserve(sText.size());
  for (char c : sText) {
    if (c == '|')
      shown += "\r\n";
    else
      shown += c;
  }
  return shown;
}

std::string RemoveCRLF(std::string_view sText) {
  std::string typed;
  typed.reserve(sText.size());
  for (char c : sText) {
    // Dropping LF makes each CR LF pair one "|".
    if (c == '\n') continue;
    typed += c == '\r' ? '|' : c;
  }
  return typed;
}

}  // namespace zp
