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
  // How a number reads (the window groups its digits as the user's language
  // does); without it, plain digits.
  std::function<std::string(std::size_t)> numberText;
  std::string date(const std::string& text) const {
    std::string shown = dateText ? dateText(text) : plainNewsDate(text);
    return shown.empty() ? text : shown;
  }
  // label's "%1" filled with count as numbers read here.
  std::string counted(std::string label, std::size_t count) const;
};

// A label's "%1" filled with value.
inline std::string withValue(std::string label, const std::string& value) {
  for (std::size_t at = label.find("%1"); at != std::string::npos;
       at = label.find("%1", at + value.size()))
    label.replace(at, 2, value);
  return label;
}

inline std::string NewsPageLabels::counted(std::string label, std::size_t count) const {
  return withValue(std::move(label), numberText ? numberText(count) : std::to_string(count));
}

}  // namespace zp
