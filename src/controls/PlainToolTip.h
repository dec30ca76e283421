#pragma once
// Tool tips render a text as rich text when it looks like markup (Qt's
// mightBeRichText). A text that comes from a feed, a server or the user goes
// in as markup that shows it literally, line breaks and runs of blanks kept.
#include <QString>

namespace zp {

inline QString plainToolTip(const QString& text) {
  if (text.isEmpty()) return text;
  return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

}  // namespace zp
