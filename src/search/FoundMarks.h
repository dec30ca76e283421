#pragma once
// The words a query finds, shown on an HTML page: each run of them in the
// page's text wrapped in <mark>. Only text is touched: never a tag or its
// attributes, a comment, the head, or what scripts and styles hold.
#include <string>
#include <string_view>

#include "search/SearchQuery.h"

namespace zp {

// The page with the found runs of its body's text marked; as it was when the
// query wants nothing. On any thread.
std::string markFoundWords(std::string_view html, const SearchQuery& query);

}  // namespace zp
