#pragma once
// The internal entities a document declares, expanded by us rather than by
// libxml2: within a budget shared by the whole document (an entity bomb gives
// its first megabytes, cut, not a refused document), nested at most 16 deep.
// libxml2 2.9 also takes an entity referenced twice inside another for a
// loop and refuses the document; this expansion has no such fault.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zp {

class XmlEntities {
 public:
  explicit XmlEntities(std::size_t budget) : budget_(budget) {}

  // The first declaration of a name binds, as in XML.
  void declare(std::string_view name, std::string_view replacement);
  // The text the entity stands for, or nullptr when it was not declared.
  // Valid until the next call.
  const std::string* expand(std::string_view name);
  // Appends the text of replacement (character data, character references,
  // predefined and declared entities; markup gives only its character data).
  void expandInto(std::string& out, std::string_view replacement, int depth);

 private:
  std::size_t budget_;
  std::size_t expanded_ = 0;
  std::vector<std::pair<std::string, std::string>> declared_;
  std::string expansion_;
};

}  // namespace zp
