#pragma once
// Cleaning of the HTML that feeds supply (item descriptions and contents,
// channel descriptions) before the news page shows it in the embedded browser.
#include <string>
#include <string_view>

namespace zp {

// The HTML fragment rewritten through an allow-list, so that nothing in it can
// run script, submit a form, embed another document or reach a local file:
// - text is kept, escaped, without the characters HTML cannot carry (see
//   carriableText);
// - elements for text, formatting, links, images, lists, tables, figures and
//   media are kept; script, style, frames, plug-ins, forms, SVG, MathML,
//   templates and head elements are dropped with their content; any other
//   element is unwrapped (its content kept);
// - only harmless attributes are kept (no event handlers, style or srcset),
//   each written in double quotes;
// - URLs (href, src, poster, cite) are resolved against baseUrl by resolveUrl
//   (so written in ASCII, escaped) and kept only with the schemes http and
//   https, and mailto for links and citations; an element that is nothing
//   without its URL (img, source, track) is dropped with it, an <a> keeps its
//   text.
// baseUrl is normally the item's link; when it is empty or not an absolute
// http or https address, relative URLs are dropped, never left to resolve
// against the page file. The result is well-formed: every kept element is
// closed and properly nested, void elements have no end tag. It is valid
// UTF-8 and reads back as the tree it was written from, so sanitising it again
// gives it unchanged. Where an unwrapped element held apart what cannot nest
// without it (<p><marquee><p>), the outer element ends before the inner one
// starts. UTF-8 in and out; comments are dropped. Apart from the parser's own
// work, the time is linear in the size of the input; a text that nests deeper
// than browsers build is read without its tags (feed/HtmlNesting.h), which
// bounds the parser's work too.
std::string sanitizeHtml(std::string_view html, std::string_view baseUrl);

// A link address as the page may carry it: resolved against baseUrl as above,
// and kept only with the schemes http, https and mailto; "" otherwise.
std::string safeLinkUrl(std::string_view url, std::string_view baseUrl);

}  // namespace zp
