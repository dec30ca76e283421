#pragma once
#include <string>

namespace zp {

// The catalogue labels of the news page; the project fills them in the
// user's language.
struct NewsPageLabels {
  std::string lastUpdate;  // colRSSChannels 1
  std::string copyright;   // colRSSChannels 2
  std::string category;    // colRSSItems 1
  std::string subject;     // colRSSItems 2
  std::string author;      // colRSSItems 3
  std::string published;   // colRSSItems 4
};

}  // namespace zp
