// The words a query finds, marked on a page: in its text only, never in a
// tag, an attribute, a reference's name, the head or a script.
#include <gtest/gtest.h>

#include "search/FoundMarks.h"

namespace zp {
namespace {

// Each row runs its query through parseQuery and marks the HTML; a query word also marks longer
// words it begins, in any case, so "rust" marks "Rusty". A phrase is marked as one run and its
// words alone are not. Words after a minus are never marked, and a query of nothing but them
// leaves the page as it was.
TEST(FoundMarks, MarksTextOnly) {
  const struct {
    const char* name;
    const char* query;
    const char* html;
    const char* expected;
  } cases[] = {
      {"word_and_prefix", "rust", "<body><p>Rusty and rust</p></body>",
       "<body><p><mark>Rusty</mark> and <mark>rust</mark></p></body>"},
      {"accents_folded", "ete", "<body>L'été</body>", "<body>L'<mark>été</mark></body>"},
      {"attributes_untouched", "rust",
       "<body><a href=\"/rust\" title='rust > go'>a rust</a></body>",
       "<body><a href=\"/rust\" title='rust > go'>a <mark>rust</mark></a></body>"},
      {"head_untouched", "rust", "<html><head><title>Rust</title></head><body>rust</body>",
       "<html><head><title>Rust</title></head><body><mark>rust</mark></body>"},
      {"script_and_comment_untouched", "rust",
       "<body><script>var rust=1;</script><!-- rust --><p>rust</p></body>",
       "<body><script>var rust=1;</script><!-- rust --><p><mark>rust</mark></p></body>"},
      {"reference_names_untouched", "amp", "<body>a &amp; b, ampere</body>",
       "<body>a &amp; b, <mark>ampere</mark></body>"},
      {"phrase_one_run", "\"big data\"", "<body>big data, big and data</body>",
       "<body><mark>big data</mark>, big and data</body>"},
      {"excluded_not_marked", "go -rust", "<body>go rust</body>",
       "<body><mark>go</mark> rust</body>"},
      {"nothing_wanted", "-rust", "<body>rust</body>", "<body>rust</body>"},
  };
  // The row's name goes into the failure message, so a failing row can be told apart from the
  // others.
  for (const auto& c : cases)
    EXPECT_EQ(markFoundWords(c.html, parseQuery(c.query)), c.expected) << c.name;
}

}  // namespace
}  // namespace zp
