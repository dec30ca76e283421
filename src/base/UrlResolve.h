#pragma once
// Resolution of URL references, as feeds carry them, into absolute addresses
// that can be written into a page or a file as they are.
#include <string>
#include <string_view>

namespace zp {

// The absolute address that reference denotes when read against base, or ""
// when there is none.
//
// Input, read as a browser reads it:
// - Blanks and control characters at either end of reference and base are
//   ignored, and control characters inside them are removed (browsers drop
//   tabs and line breaks inside a URL; removing every control leaves nothing
//   that could hide a scheme from a caller's check).
// - A reference with a scheme ("http:", "mailto:", any other) is absolute and
//   does not need base. Any other reference is resolved against base as
//   RFC 3986 section 5 says: "" gives base without its fragment, "#f" and "?q"
//   replace those parts, "//host/p" takes base's scheme only, "/p" its scheme
//   and host, "p" and "../p" are merged with base's path, dot segments removed.
// - Characters that URIs do not allow may appear in either, as feeds use them:
//   non-ASCII text (as UTF-8 or any other bytes), blanks, " < > \ ^ ` { | },
//   a second "#", "[" or "]" outside the host, a "%" not followed by two
//   hexadecimal digits.
//
// Output: the resolved address, always printable ASCII, hence valid UTF-8:
// - every byte of such a character (each byte of a UTF-8 sequence on its own)
//   is written as %XX with upper-case digits, a stray "%" as %25;
// - escapes already present are kept as they are, wherever they stand, the
//   host included: %2F stays %2F, %FF stays %FF, %00 stays %00 (libxml2 alone
//   would decode them, even into raw bytes); only %7E is written as "~", its
//   equivalent;
// - the scheme is kept in its letter case and not checked: callers decide
//   which schemes they accept.
//
// "" when the result would have no scheme (a relative reference with an empty
// or relative base), when reference or base cannot be read as a URI even so
// (a port that is not a number, a "[" host that does not close), or when the
// result would not read back as itself (libxml2 writes a few degenerate
// forms, such as an empty user and host, in a way it cannot read).
// So a result is final: resolveUrl(resolveUrl(r, b), anything) gives
// resolveUrl(r, b) whenever that is not "".
std::string resolveUrl(std::string_view reference, std::string_view base);

// The host an address names ("www.example.org" of "https://user@www.example.org:8080/a"),
// lower-cased; "" when it names none (a file: address, a relative one, text).
std::string hostOf(std::string_view address);

}  // namespace zp
