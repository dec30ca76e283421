// The search index's searches: the query language turned into an FTS5
// expression, channel: terms and the scope into the channels searched.
#include <set>

#include "search/IndexDatabase.h"
#include "search/NewsMatcher.h"
#include "search/WordFolding.h"

namespace zp {
namespace {

const char* columnsOf(QueryField field) {
  switch (field) {
    case QueryField::title:
      return "title : ";
    case QueryField::author:
      return "author : ";
    default:
      return "";  // every column: title, author, categories and text
  }
}

// One term in FTS5's syntax, "*" after its last word when that is a start.
// The words are folded tokens: letters and digits only, nothing to escape.
// The index keeps which column holds a word, not where: a term of several
// words asks for each of them, and the rows found are then checked for the
// words one after the other (Confirmation).
std::string ftsTerm(const QueryTerm& term) {
  std::string out = columnsOf(term.field);
  if (term.words.size() > 1) out += '(';
  for (size_t i = 0; i < term.words.size(); ++i)
    out.append(i ? " AND \"" : "\"").append(term.words[i]).append("\"");
  if (term.prefix) out += '*';
  if (term.words.size() > 1) out += ')';
  return out;
}

// The FTS5 expressions of the terms wanted and of those excluded ("" for
// none), channel: terms aside. An excluded term of several words cannot be
// written so (a news with its words apart is not excluded): Confirmation
// leaves those out.
void ftsExpressions(const SearchQuery& query, std::string& wanted, std::string& excluded) {
  for (const QueryTerm& term : query.terms) {
    if (term.field == QueryField::channel) continue;
    if (term.exclude && term.words.size() > 1) continue;
    std::string& into = term.exclude ? excluded : wanted;
    into.append(into.empty() ? "" : term.exclude ? " OR " : " AND ").append(ftsTerm(term));
  }
}

// The terms of several words, which the rows FTS5 finds must be checked
// for: their words one after the other in one column (or, excluded, not).
class Confirmation {
 public:
  explicit Confirmation(const SearchQuery& query) {
    for (const QueryTerm& term : query.terms)
      if (term.field != QueryField::channel && term.words.size() > 1) terms_.terms.push_back(term);
  }
  bool needed() const { return !terms_.empty(); }
  // The row's title, author, categories and text at columns from..from+3.
  bool holds(const sqlite::Statement& row, int from) const {
    return matchesQuery(
        terms_,
        foldNews({row.text(from), row.text(from + 1), row.text(from + 2), row.text(from + 3), {}}));
  }

 private:
  SearchQuery terms_;
};

// The channels searched, by id, as an SQL list; "" for every channel.
std::string channelList(sqlite::Database& db, const SearchRequest& request) {
  std::vector<const QueryTerm*> terms;
  for (const QueryTerm& term : request.query.terms)
    if (term.field == QueryField::channel) terms.push_back(&term);
  if (terms.empty() && !request.addresses) return "";
  std::set<std::string> addresses;
  if (request.addresses) addresses.insert(request.addresses->begin(), request.addresses->end());
  std::string list;
  sqlite::Statement channels(db, "SELECT id, address, title FROM channels");
  while (channels.step()) {
    const std::string address(channels.text(1));
    if (request.addresses && !addresses.count(address)) continue;
    if (!terms.empty()) {
      const std::string folded = spacedWords(std::string(channels.text(2)) + " " + address);
      bool passes = true;
      for (const QueryTerm* term : terms)
        passes = passes && holdsTerm(folded, *term) != term->exclude;
      if (!passes) continue;
    }
    list.append(list.empty() ? "" : ",").append(std::to_string(channels.integer(0)));
  }
  return list.empty() ? "-1" : list;  // no channel: nothing found
}

// A statement's FROM and WHERE, and its FTS5 expression, bound as ?1.
struct Selection {
  std::string sql;
  std::string match;
  bool textLeads = false;  // the text table's matches are walked first
};

Selection select(sqlite::Database& db, const SearchRequest& request) {
  std::string wanted, excluded;
  ftsExpressions(request.query, wanted, excluded);
  Selection selection;
  std::string& sql = selection.sql;
  std::string& match = selection.match;
  selection.textLeads = !wanted.empty();
  if (!wanted.empty()) {
    match = excluded.empty() ? wanted : "(" + wanted + ") NOT (" + excluded + ")";
    // The text table leads: it walks its matches in the order asked.
    sql =
        " FROM text t CROSS JOIN news n ON n.id = t.rowid CROSS JOIN channels c"
        " ON c.id = n.channel WHERE text MATCH ?1";
  } else {
    match = excluded;
    sql =
        " FROM news n CROSS JOIN text t ON t.rowid = n.id CROSS JOIN channels c"
        " ON c.id = n.channel WHERE 1";
    if (!excluded.empty()) sql += " AND n.id NOT IN (SELECT rowid FROM text WHERE text MATCH ?1)";
  }
  if (const std::string channels = channelList(db, request); !channels.empty())
    sql += " AND n.channel IN (" + channels + ")";
  if (request.unreadOnly) sql += " AND n.read = 0";
  return selection;
}

}  // namespace

std::vector<SearchHit> SearchIndex::Reader::search(const SearchRequest& request) {
  std::vector<SearchHit> hits;
  if (request.query.empty() || request.limit == 0) return hits;
  const Selection selection = select(db, request);
  const Confirmation confirmation(request.query);
  std::string sql =
      "SELECT c.address, c.file, c.title, n.identity, n.date, n.channelNo, n.itemNo, n.read,"
      " n.starred, t.title, t.author, substr(t.body, 1, 400)";
  if (confirmation.needed()) sql += ", t.title, t.author, t.categories, t.body";
  sql += selection.sql;
  if (!selection.textLeads)
    sql += " ORDER BY n.id DESC";
  else if (request.order == SearchOrder::bestMatch)
    // The title weighs most, then author and categories, then the text.
    sql += " ORDER BY bm25(text, 10.0, 5.0, 3.0, 1.0), t.rowid DESC";
  else
    sql += " ORDER BY t.rowid DESC";  // FTS5 walks downwards itself and stops at the limit
  // Rows that Confirmation turns away do not count toward the limit.
  if (!confirmation.needed()) sql += " LIMIT " + std::to_string(request.limit);
  sqlite::Statement statement(db, sql);
  if (!selection.match.empty()) statement.bind(1, selection.match);
  while (hits.size() < request.limit && statement.step()) {
    if (confirmation.needed() && !confirmation.holds(statement, 12)) continue;
    SearchHit hit;
    hit.address = statement.text(0);
    hit.cacheFile = statement.text(1);
    hit.channelTitle = statement.text(2);
    hit.identity = statement.text(3);
    hit.link = hit.identity.substr(0, hit.identity.find('\n'));
    hit.date = statement.integer(4);
    hit.channelNo = static_cast<int>(statement.integer(5));
    hit.itemNo = static_cast<int>(statement.integer(6));
    hit.read = statement.integer(7) != 0;
    hit.starred = statement.integer(8) != 0;
    hit.title = statement.text(9);
    hit.author = statement.text(10);
    hit.text = statement.text(11);
    hits.push_back(std::move(hit));
  }
  return hits;
}

std::size_t SearchIndex::Reader::count(const SearchRequest& request) {
  if (request.query.empty()) return 0;
  const Selection selection = select(db, request);
  const Confirmation confirmation(request.query);
  if (!confirmation.needed()) {
    sqlite::Statement statement(db, "SELECT count(*)" + selection.sql);
    if (!selection.match.empty()) statement.bind(1, selection.match);
    return statement.step() ? static_cast<std::size_t>(statement.integer(0)) : 0;
  }
  sqlite::Statement statement(db, "SELECT t.title, t.author, t.categories, t.body" + selection.sql);
  if (!selection.match.empty()) statement.bind(1, selection.match);
  std::size_t found = 0;
  while (statement.step()) found += confirmation.holds(statement, 0);
  return found;
}

}  // namespace zp
