/*
 * Keeps the internal entities a document declares and turns references to them into text. declare
 * records each name once, expand finds a name and rebuilds its text in the reused expansion_
 * buffer, and expandInto walks a replacement text, recursing into nested declared references.
 * expanded_ counts every byte added over the life of the object, so the budget is shared by all
 * expansions of one document.
 */
#include "base/XmlEntities.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstdlib>

#include "base/TextEncoding.h"

namespace zp {
namespace {

// Deeper references add nothing, so an entity that refers to itself stops after 16 levels.
constexpr int kMaxEntityDepth = 16;

std::string_view view(const xmlChar* s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

}  // namespace

void XmlEntities::declare(std::string_view name, std::string_view replacement) {
  for (const auto& d : declared_)
    if (d.first == name) return;
  declared_.emplace_back(std::string(name), std::string(replacement));
}

const std::string* XmlEntities::expand(std::string_view name) {
  for (const auto& [declaredName, replacement] : declared_) {
    if (declaredName != name) continue;
    // The buffer is reused, so a pointer from an earlier call now shows this text.
    expansion_.clear();
    expandInto(expansion_, replacement, 1);
    return &expansion_;
  }
  return nullptr;
}

// The text of an entity's replacement text: character data and the text of
// nested references; markup contributes only the character data inside it.
// Everything added counts against the document's budget.
void XmlEntities::expandInto(std::string& out, std::string_view text, int depth) {
  if (depth > kMaxEntityDepth) return;
  auto add = [&](std::string_view s) {
    if (expanded_ >= budget_) return;
    std::size_t before = out.size();
    out.append(s);
    // Example: with budget_ 10, expanded_ 8 and s "abcd", at most two bytes stay and expanded_
    // becomes 10.
    out.resize(utf8PrefixOfAtMost(out, before + (budget_ - expanded_)).size());
    // A cut spends the budget, even when a character's last bytes are left over.
    expanded_ = out.size() - before < s.size() ? budget_ : expanded_ + (out.size() - before);
  };
  std::size_t i = 0;
  while (i < text.size() && expanded_ < budget_) {
    std::size_t special = text.find_first_of("&<", i);
    add(text.substr(i, special == std::string_view::npos ? std::string_view::npos : special - i));
    if (special == std::string_view::npos) return;
    i = special;
    // Markup adds nothing of its own: a CDATA section gives its content, any other tag is skipped
    // to its '>', and an unclosed one ends the walk.
    if (text[i] == '<') {
      if (text.substr(i).starts_with("<![CDATA[")) {
        std::size_t end = text.find("]]>", i + 9);
        add(text.substr(i + 9,
                        end == std::string_view::npos ? std::string_view::npos : end - i - 9));
        i = end == std::string_view::npos ? text.size() : end + 3;
      } else {
        std::size_t end = text.find('>', i);
        i = end == std::string_view::npos ? text.size() : end + 1;
      }
      continue;
    }
    std::size_t semicolon = text.find(';', i);
    // An '&' with no ';' after it is kept literally, with the rest of the text.
    if (semicolon == std::string_view::npos) {
      add(text.substr(i));
      return;
    }
    std::string_view ref = text.substr(i + 1, semicolon - i - 1);
    i = semicolon + 1;
    if (ref.starts_with('#')) {
      // "#x41" is read in base 16 as 65 and "#65" in base 10; digits strtoul cannot read give 0.
      std::string digits(ref.substr(1));
      bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
      unsigned long cp = std::strtoul(digits.c_str() + (hex ? 1 : 0), nullptr, hex ? 16 : 10);
      std::string ch;
      appendUtf8(ch, static_cast<char32_t>(cp));
      add(ch);
    } else if (const xmlEntity* predefined = xmlGetPredefinedEntity(
                   reinterpret_cast<const xmlChar*>(std::string(ref).c_str()))) {
      add(view(predefined->content));
    } else {
      // An unknown name adds nothing.
      for (const auto& [declaredName, replacement] : declared_) {
        if (declaredName == ref) {
          expandInto(out, replacement, depth + 1);
          break;
        }
      }
    }
  }
}

}  // namespace zp
