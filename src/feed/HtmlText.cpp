#include "feed/HtmlText.h"

#include <gumbo.h>

#include <memory>
#include <vector>

namespace zp {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Appends text, folding white space into single blanks between words.
void appendFolded(std::string& out, std::string_view text) {
  for (char c : text) {
    if (isSpace(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string htmlToPlainText(std::string_view html) {
  static const GumboOptions options = [] {
    GumboOptions o = kGumboDefaultOptions;
    o.fragment_context = GUMBO_TAG_DIV;
    o.max_errors = 0;
    return o;
  }();
  auto destroy = [](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
      gumbo_parse_with_options(&options, html.data(), html.size()), destroy);
  std::string out;
  if (!parsed) return out;
  // Iterative, so deeply nested input cannot exhaust the stack.
  std::vector<const GumboNode*> pending{parsed->root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA ||
        node->type == GUMBO_NODE_WHITESPACE) {
      appendFolded(out, node->v.text.text);
    } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_DOCUMENT) {
      const GumboElement* element = node->type == GUMBO_NODE_ELEMENT ? &node->v.element : nullptr;
      if (element && (element->tag == GUMBO_TAG_SCRIPT || element->tag == GUMBO_TAG_STYLE))
        continue;
      if (element && (element->tag == GUMBO_TAG_BR || element->tag == GUMBO_TAG_P))
        appendFolded(out, " ");
      const GumboVector& children = element ? element->children : node->v.document.children;
      for (unsigned i = children.length; i-- > 0;)
        pending.push_back(static_cast<const GumboNode*>(children.data[i]));
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace zp
