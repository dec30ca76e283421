#pragma once
// The frame of the news page; the banners and news blocks between them come
// from clsRSS::writeHTML.
#include <iosfwd>
#include <string_view>

namespace zp {

// Everything up to and including "<body>": the head with the UTF-8 charset
// line, the escaped title and the stylesheet.
void writeNewsPageStart(std::ostream& out, std::string_view title);
// "</body>" and "</html>".
void writeNewsPageEnd(std::ostream& out);
// A notice at the top of the page (why a channel could not be refreshed),
// as escaped text.
void writeNewsPageNotice(std::ostream& out, std::string_view text);

}  // namespace zp
