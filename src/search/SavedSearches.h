#pragma once
// Saved searches: queries the user keeps, each shown as a smart item of its
// own with its count of unread matches. Kept in Data/searches.json:
//
//   {"searches": [{"name": "Rust", "query": "rust -game", "order": "newest",
//                  "channels": ["https://blog.example/feed"]}]}
//
// "channels" is the scope: the addresses of the channels searched (a
// folder's, as they were when the search was saved; a session's item keys
// do not last); none or empty: every channel. "order" is "newest" or "best".
#include <string>
#include <vector>

#include "base/Status.h"
#include "search/SearchIndex.h"

namespace zp {

// programFolder() + "/Data/searches.json".
std::string savedSearchesPath();

struct SavedSearch {
  std::string name;
  std::string query;
  std::vector<std::string> channels;
  SearchOrder order = SearchOrder::newestFirst;
  bool operator==(const SavedSearch&) const = default;
};

struct SavedSearchesRead {
  std::vector<SavedSearch> searches;
  // Failure::notWellFormed for a file that is no such list (then none are
  // read); success also for a missing file. A search without a name or a
  // query is left out.
  Status problem;
};

SavedSearchesRead readSavedSearches(const std::string& path);
// Replaces the file atomically (base/FileHelpers.h).
Status writeSavedSearches(const std::string& path, const std::vector<SavedSearch>& searches);

// What the index is asked for a saved search; unreadOnly for its count.
SearchRequest searchRequestOf(const SavedSearch& search, bool unreadOnly = false);

}  // namespace zp
