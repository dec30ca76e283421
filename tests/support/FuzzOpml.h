#pragma once
// The body of the OPML fuzz harness, also run by the test suite over the
// fixtures: arbitrary bytes read as a subscription list and imported into an
// empty project, the project exported and the export imported into another
// empty project. Both trees must be the same, but for the user names and
// passwords in addresses, which an export leaves out (and what that makes
// the same).
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "project/Opml.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp::test {

// The address without what stands before an "@" in its authority: an export
// never writes a user name or password, so only the rest must come back.
inline std::string withoutUserInfo(const std::string& address) {
  const size_t start = address.find("://");
  if (start == std::string::npos) return address;
  const size_t end = address.find_first_of("/?#", start + 3);
  const size_t at = address.rfind('@', end == std::string::npos ? address.size() : end);
  if (at == std::string::npos || at < start + 3) return address;
  return address.substr(0, start + 3) + address.substr(at + 1);
}

// Every item as type, title and address (without user information), folders
// with their children: "F:News[C:A=http://a/feed W:B=http://b/]". As an
// import of the export will have it: two addresses that differ only in user
// information come back as one, so a later one is left out (skipped as
// already there), and so is a folder whose every item was.
inline std::string fullTreeShape(const colItems& items, std::set<std::string>& seen) {
  std::string out;
  for (const clsItem& item : items) {
    if (item.strKey.empty()) continue;
    std::string shape = item.intType == kFolder ? "F:" : item.intType == kChannel ? "C:" : "W:";
    shape += item.strTitle;
    if (item.intType == kFolder) {
      const std::string children = fullTreeShape(item.objColItems, seen);
      if (children.empty() && item.objColItems.Count() > 0) continue;
      shape += "[" + children + "]";
    } else {
      const std::string address = withoutUserInfo(item.strURL);
      if (!seen.insert(address).second) continue;
      shape += "=" + address;
    }
    if (!out.empty()) out += ' ';
    out += shape;
  }
  return out;
}

inline std::string fullTreeShape(const colItems& items) {
  std::set<std::string> seen;
  return fullTreeShape(items, seen);
}

// The tree imported from bytes, and the tree imported from its export.
inline std::pair<std::string, std::string> opmlRoundTrip(std::string_view bytes) {
  clsProject first;
  importOpml(first, "", readOpml(bytes).outlines);
  clsProject second;
  importOpml(second, "",
             readOpml(writeOpml(outlinesOf(first.objColItems, nullptr), "fuzz")).outlines);
  return {fullTreeShape(first.objColItems), fullTreeShape(second.objColItems)};
}

}  // namespace zp::test
