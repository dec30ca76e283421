#pragma once
#include <string>

namespace zp {

class XmlNode;

// The image record of a channel; every channel has one, possibly all empty.
class clsRSSImage {
 public:
  std::string strTitle;  // alternative text
  std::string strWidth;
  std::string strHeight;
  std::string strLink;  // where a click on the image leads
  std::string strURL;   // the picture's address

  // Fills the fields from an image element; fields the element does not carry
  // keep their values. Returns 0, or 3 when an error was raised.
  int Load(const XmlNode& element);
};

}  // namespace zp
