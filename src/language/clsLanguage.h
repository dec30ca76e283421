#pragma once
// One text of the language catalogue, as read from the language file.
#include <string>

namespace zp {

class clsLanguage {
 public:
  std::string strType;   // section name, trimmed and upper-cased
  std::string strName;   // key name, upper-cased: TITLE followed by the entry number
  std::string strValue;  // the value as read (UTF-8), possibly empty
};

}  // namespace zp
