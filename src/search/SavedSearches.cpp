/*
 * Keeps the user's saved searches in a JSON file and turns one into a request for the search
 * index. Reading keeps what it can: an entry that is not an object, or that lacks a text name or
 * query, is skipped, and only a file with no "searches" array fails as a whole. Writing serialises
 * the whole list and replaces the file atomically. Empty channels are left out on write and read
 * back as empty, so a search round-trips.
 */
#include "search/SavedSearches.h"

#include <nlohmann/json.hpp>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"

namespace zp {
namespace {

using nlohmann::json;

// A list of searches is a few kilobytes; a far larger file is none.
constexpr std::uintmax_t kMostBytes = 4 * 1024 * 1024;

std::string textOf(const json& object, const char* name) {
  const auto it = object.find(name);
  // Missing or non-string values give an empty text, which drops the entry at the check for a name
  // and a query.
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string savedSearchesPath() { return programFolder() + "/Data/searches.json"; }

SavedSearchesRead readSavedSearches(const std::string& path) {
  SavedSearchesRead read;
  // A missing file yields no searches and leaves problem as constructed.
  if (!fileExists(path)) return read;
  // With exceptions off, bad JSON parses to a discarded value, which is not an object and so
  // reports notWellFormed.
  const json document = json::parse(readSmallFile(path, kMostBytes), nullptr, false);
  const auto list = document.is_object() ? document.find("searches") : document.end();
  if (list == document.end() || !list->is_array()) {
    read.problem = {Failure::notWellFormed, 0, path};
    return read;
  }
  for (const json& entry : *list) {
    if (!entry.is_object()) continue;
    SavedSearch search;
    search.name = textOf(entry, "name");
    search.query = textOf(entry, "query");
    if (search.name.empty() || search.query.empty()) continue;
    if (const auto channels = entry.find("channels");
        channels != entry.end() && channels->is_array())
      for (const json& address : *channels)
        if (address.is_string()) search.channels.push_back(address.get<std::string>());
    // Any other order, missing or misspelled included, stays newestFirst.
    if (textOf(entry, "order") == "best") search.order = SearchOrder::bestMatch;
    read.searches.push_back(std::move(search));
  }
  return read;
}

Status writeSavedSearches(const std::string& path, const std::vector<SavedSearch>& searches) {
  json list = json::array();
  for (const SavedSearch& search : searches) {
    json entry = {{"name", search.name},
                  {"query", search.query},
                  {"order", search.order == SearchOrder::bestMatch ? "best" : "newest"}};
    if (!search.channels.empty()) entry["channels"] = search.channels;
    list.push_back(std::move(entry));
  }
  const json document = {{"searches", std::move(list)}};
  // Invalid UTF-8 in a name or query is replaced rather than thrown on.
  return writeFileAtomically(path,
                             document.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

SearchRequest searchRequestOf(const SavedSearch& search, bool unreadOnly) {
  SearchRequest request;
  request.query = parseQuery(search.query);
  // An empty channel list leaves addresses unset, which searches every channel.
  if (!search.channels.empty()) request.addresses = search.channels;
  request.order = search.order;
  request.unreadOnly = unreadOnly;
  return request;
}

}  // namespace zp
