#pragma once
#include <functional>
#include <string>

#include "feed/NewsDate.h"

namespace zp {

// The catalogue labels of the news page; the project fills them in the
// user's language.
struct NewsPageLabels {
  std::string lastUpdate;   // colRSSChannels 1
  std::string copyright;    // colRSSChannels 2
  std::string category;     // colRSSItems 1
  std::string subject;      // colRSSItems 2
  std::string author;       // colRSSItems 3
  std::string published;    // colRSSItems 4
  std::string untitled;     // colRSSItems 5: the title of a news without title or text
  std::string openArticle;  // colRSSItems 6: the link of a news page to the article
  std::string enclosures;   // colRSSItems 7: the heading of a news's files
  std::string starred;      // colRSSItems 8: a starred news's mark
  // How a feed's date reads on the page (the window shows the user's own
  // form); empty for a date it cannot read. Without it, plainNewsDate. A date
  // that does not read shows as the feed wrote it: the page is where its text
  // stays visible.
  std::function<std::string(const std::string&)> dateText;
  std::string date(const std::string& text) const {
    std::string shown = dateText ? dateText(text) : plainNewsDate(text);
    return shown.empty() ? text : shown;
  }
};

}  // namespace zp
