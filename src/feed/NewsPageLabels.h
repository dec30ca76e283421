#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "feed/NewsDate.h"

namespace zp {

// The catalogue labels of the news page; the project fills them in the
// user's language.
struct NewsPageLabels {
  std::string lastUpdate;    // colRSSChannels 1
  std::string copyright;     // colRSSChannels 2
  std::string category;      // colRSSItems 1
  std::string subject;       // colRSSItems 2
  std::string author;        // colRSSItems 3
  std::string published;     // colRSSItems 4
  std::string untitled;      // colRSSItems 5: the title of a news without title or text
  std::string openArticle;   // colRSSItems 6: the link of a news page to the article
  std::string enclosures;    // colRSSItems 7: the heading of a news's files
  std::string starred;       // colRSSItems 8: a starred news's mark
  std::string moreNews;      // colRSSItems 9: the news after a channel's page ("%1": how many)
  std::string nextPage;      // colRSSItems 10: the link to a channel's next page
  std::string previousPage;  // colRSSItems 11: the link to a channel's previous page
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

// A label's "%1" filled with a number of news.
inline std::string withCount(std::string label, std::size_t count) {
  const std::string value = std::to_string(count);
  for (std::size_t at = label.find("%1"); at != std::string::npos;
       at = label.find("%1", at + value.size()))
    label.replace(at, 2, value);
  return label;
}

}  // namespace zp
