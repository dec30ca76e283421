// Resolving URL references as feeds write them: odd bases, escapes in every
// part, text that URIs do not allow, and a result that is always ASCII.
#include <gtest/gtest.h>

#include <string>

#include "base/UrlResolve.h"

namespace zp {
namespace {

using namespace std::string_literals;

struct ResolveCase {
  const char* name;
  std::string reference;
  std::string base;
  std::string expected;
};

const ResolveCase kCases[] = {
    // RFC 3986 section 5.4 examples, base http://a/b/c/d;p?q.
    {"rfc_same_folder", "g", "http://a/b/c/d;p?q", "http://a/b/c/g"},
    {"rfc_dot_slash", "./g/", "http://a/b/c/d;p?q", "http://a/b/c/g/"},
    {"rfc_absolute_path", "/g", "http://a/b/c/d;p?q", "http://a/g"},
    {"rfc_protocol_relative", "//g", "http://a/b/c/d;p?q", "http://g"},
    {"rfc_query_only", "?y", "http://a/b/c/d;p?q", "http://a/b/c/d;p?y"},
    {"rfc_fragment_only", "#s", "http://a/b/c/d;p?q", "http://a/b/c/d;p?q#s"},
    {"rfc_parent", "../g", "http://a/b/c/d;p?q", "http://a/b/g"},
    {"rfc_above_root", "../../../g", "http://a/b/c/d;p?q", "http://a/g"},
    {"empty_reference_is_base_without_fragment", "", "https://e.example/a?b#c",
     "https://e.example/a?b"},
    {"host_without_path", "x", "https://h.example", "https://h.example/x"},
    // Absolute references stand alone.
    {"absolute_ignores_base", "https://o.example/p", "http://a/b", "https://o.example/p"},
    {"absolute_needs_no_base", "mailto:me@example.com?subject=Hi", "",
     "mailto:me@example.com?subject=Hi"},
    {"scheme_case_kept", "HTTPS://C.example/", "", "HTTPS://C.example/"},
    {"other_schemes_are_not_judged", "javascript:alert(1)", "https://a/", "javascript:alert(1)"},
    {"controls_cannot_hide_a_scheme", " \t\x01java\nscript:alert(1)\x7F ", "https://a/",
     "javascript:alert(1)"},
    {"nul_inside_removed", "ht\0tps://a.example/"s, "", "https://a.example/"},
    // What libxml2 alone decodes into raw bytes or other parts stays escaped.
    {"escapes_in_protocol_relative_host", "//a%FF%FE/", "https://example.com/", "https://a%FF%FE/"},
    {"escapes_in_base_host", "p", "https://a%FF/", "https://a%FF/p"},
    {"escaped_slash_in_host_stays_in_host", "//h%2Fx:8/", "http://a/", "http://h%2Fx:8/"},
    {"escapes_in_path_kept", "p%2Fq%3Fr%41%25", "https://e.example/x/",
     "https://e.example/x/p%2Fq%3Fr%41%25"},
    {"escaped_nul_kept", "/a%00b", "http://a/", "http://a/a%00b"},
    {"lower_case_escape_kept", "%c3%a9", "http://a/", "http://a/%c3%a9"},
    {"escapes_in_query_and_fragment", "/a?q=%2F%FF#f%2Fg", "https://e.example/",
     "https://e.example/a?q=%2F%FF#f%2Fg"},
    {"escaped_tilde_is_tilde", "%7Eu/~v", "http://a/", "http://a/~u/~v"},
    // Text that URIs do not allow is escaped byte by byte.
    {"non_ascii_path", "Grüße/中", "https://e.example/",
     "https://e.example/Gr%C3%BC%C3%9Fe/%E4%B8%AD"},
    {"non_ascii_host", "http://bücher.example/", "", "http://b%C3%BCcher.example/"},
    {"latin1_byte", "caf\xE9", "https://e.example/", "https://e.example/caf%E9"},
    {"blanks_and_specials", "a b\"<>\\^`{|}", "https://e.example/",
     "https://e.example/a%20b%22%3C%3E%5C%5E%60%7B%7C%7D"},
    {"stray_percent", "100%/x%4", "https://e.example/", "https://e.example/100%25/x%254"},
    {"second_hash", "x#a#b", "http://a/", "http://a/x#a%23b"},
    {"brackets_outside_host", "[x]?[y]", "http://a/", "http://a/%5Bx%5D?%5By%5D"},
    {"ipv6_host", "//[::1]:8/x", "http://a/", "http://[::1]:8/x"},
    {"colon_in_relative_path", "./a:b", "http://h/x/", "http://h/x/a:b"},
    {"sub_delimiters_as_they_are", "x@y!$&'()*+,;=", "http://h/", "http://h/x@y!$&'()*+,;="},
    {"blanks_around_base", "x", "  http://e.example/a/b \r\n", "http://e.example/a/x"},
    // No scheme to be had, or nothing to parse.
    {"relative_without_base", "x.html", "", ""},
    {"relative_with_relative_base", "x.html", "/home/u/feed.xml", ""},
    {"relative_with_unparsable_base", "x", "https://a:b:c/", ""},
    {"both_empty", "", "", ""},
    {"port_not_a_number", "http://h:port/", "", ""},
    {"unclosed_ipv6_host", "http://[::1/", "", ""},
    // libxml2 writes this one as "H://@@", which it cannot read back.
    {"empty_user_and_host", "", "H://@", ""},
    // Bases that are absolute but odd still give what RFC 3986 says.
    {"file_base", "x", "file:///home/u/f.xml", "file:///home/u/x"},
    {"opaque_base", "x", "urn:isbn:123", "urn:x"},
};

bool isPrintableAscii(const std::string& s) {
  for (char c : s) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

TEST(UrlResolve, ResolvesAsRfc3986AndEscapesWhatUrisCannotCarry) {
  for (const ResolveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string resolved = resolveUrl(c.reference, c.base);
    EXPECT_EQ(resolved, c.expected);
    EXPECT_TRUE(isPrintableAscii(resolved)) << resolved;
    // A result is final: read again, against any base, it stays as it is.
    EXPECT_EQ(resolveUrl(resolved, ""), resolved.empty() ? "" : resolved);
    EXPECT_EQ(resolveUrl(resolved, "https://other.example/"),
              resolved.empty() ? "https://other.example/" : resolved);
  }
}

TEST(UrlResolve, PlainAddressesComeBackAsTheFullResolutionGivesThem) {
  // A leading blank takes the full way through libxml2; without it plain
  // addresses take a short cut that must agree.
  for (const char* url :
       {"http://example.org/", "https://a.b/c/d.html?x=1&y=2#f", "http://h:8080/p",
        "http://h/p;q,r(s)*!$'~", "HTTP://H/", "http://h", "http://h/a/./b", "http://h/a/../b",
        "http://h/a//b", "http://h:/p", "http://u@h/", "http://h/%41", "http://h/a#b#c",
        "https://h/x/.", "http://h:80x/"}) {
    EXPECT_EQ(resolveUrl(url, "http://base/"), resolveUrl(std::string(" ") + url, "http://base/"))
        << url;
  }
}

// What names a channel kept without a title.
TEST(UrlResolve, HostOfAnAddress) {
  const struct {
    const char* address;
    const char* host;
  } cases[] = {
      {"https://www.Example.org/feed.xml", "www.example.org"},
      {"http://user:pw@news.example:8080/a?b#c", "news.example"},
      {"feed.example/rss", ""},  // no scheme: no host
      {"file:///home/me/feed.xml", ""},
      {"", ""},
      {"not an address at all", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(hostOf(c.address), c.host) << c.address;
}

}  // namespace
}  // namespace zp
