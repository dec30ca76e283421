#pragma once
#include <string>

namespace zp {

// The image record of a channel; every channel has one, possibly all empty.
class clsRSSImage {
 public:
  std::string strTitle;  // alternative text
  std::string strWidth;
  std::string strHeight;
  std::string strLink;  // where a click on the image leads
  std::string strURL;   // the picture's address
};

}  // namespace zp
