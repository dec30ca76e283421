#pragma once
#include <string>

namespace zp {

// The catalogue labels of the news page, asked once for each page written.
struct NewsPageLabels {
  std::string lastUpdate;  // colRSSChannels 1
  std::string copyright;   // colRSSChannels 2
  std::string category;    // colRSSItems 1
  std::string subject;     // colRSSItems 2
  std::string author;      // colRSSItems 3
  std::string published;   // colRSSItems 4

  // The labels from the language catalogue, with the built-in Spanish texts
  // where the language file has none.
  static NewsPageLabels fromCatalogue();
};

}  // namespace zp
