#pragma once
// A project tree written as one line, to compare whole trees at a glance.
#include <string>

#include "project/clsItem.h"

namespace zp::test {

// "A[a1 a2] B[B1[b11]] c d": titles, folders with their children.
inline std::string treeShape(const colItems& items) {
  std::string out;
  for (const clsItem& item : items) {
    if (item.strKey.empty()) continue;
    if (!out.empty()) out += ' ';
    out += item.strTitle;
    if (item.intType == kFolder) out += "[" + treeShape(item.objColItems) + "]";
  }
  return out;
}

}  // namespace zp::test
