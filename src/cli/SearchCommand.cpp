// zorvik-pelrin-cli search: every news kept, found through the search index.
// With the program folder to itself the command brings the index up to date
// first (making it when there is none); while the window (or another
// command) holds the folder it searches the index as that one keeps it.
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"
#include "cli/Commands.h"
#include "feed/IsoDate.h"
#include "feed/NewsKey.h"
#include "language/colLanguage.h"
#include "project/ChannelRefresh.h"
#include "project/IndexFollower.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "search/IndexSync.h"
#include "search/SearchIndex.h"

namespace zp::cli {
namespace {

using nlohmann::json;

std::string said(int id, const char* builtIn) {
  return objLanguage().searchItem("CommandLine", id, builtIn) + "\n";
}

// The index, up to date when the folder is the command's alone (it then
// keeps the folder's lock in attempt while it searches).
std::shared_ptr<SearchIndex> openIndex(const std::vector<ChannelParticulars>& channels,
                                       LockAttempt& attempt, std::ostream& err) {
  attempt = ProgramLock::take();
  if (attempt.lock && !attempt.lock->readOnly())
    return prepareIndex(searchIndexPath(), indexedChannelsOf(channels)).index;
  std::shared_ptr<SearchIndex> index =
      SearchIndex::open(searchIndexPath(), SearchIndex::Access::read);
  if (!index) {
    err << said(33,
                "Esta carpeta aún no tiene índice de búsqueda: lo crea la ventana, o esta orden "
                "cuando la ventana está cerrada");
  } else if (attempt.refusal == LockRefusal::held) {
    err << said(32,
                "Zorvik Pelrin está usando esta carpeta: se busca en su índice tal como está "
                "ahora");
  }
  return index;
}

}  // namespace

int search(const std::string& text, const std::string& scopeKey, bool asJson, std::ostream& out,
           std::ostream& err) {
  clsProject project;
  if (!loadProject(project, err)) return 1;
  SearchRequest request;
  request.query = parseQuery(text);
  // Each address names the first channel of it in tree order, within the
  // scope when there is one: the news keys the other commands take.
  std::map<std::string, const clsItem*> channelOf;
  if (!scopeKey.empty()) {
    const std::vector<clsItem*> scope = project.channelsAt(scopeKey);
    if (scope.empty() || isNewsKey(scopeKey)) {
      err << objLanguage().searchItem("frmMain", 31,
                                      "No se pueden encontrar los datos de este elemento")
          << "\n";
      return 1;
    }
    request.addresses.emplace();
    for (const clsItem* channel : scope) {
      request.addresses->push_back(channel->strURL);
      channelOf.emplace(channel->strURL, channel);
    }
  }
  for (clsItem& top : project.objColItems)
    forEachChannel(top, [&](clsItem& channel) { channelOf.emplace(channel.strURL, &channel); });
  LockAttempt attempt;
  std::shared_ptr<SearchIndex> index = openIndex(channelsBelow(project.objColItems), attempt, err);
  std::optional<std::vector<SearchHit>> hits = index ? index->search(request) : std::nullopt;
  if (!hits) {
    if (index) err << said(34, "No se puede leer el índice de búsqueda");
    return 1;
  }
  json list = json::array();
  for (const SearchHit& hit : *hits) {
    const auto found = channelOf.find(hit.address);
    const std::string channel =
        found != channelOf.end() ? found->second->shownTitle() : hit.channelTitle;
    const std::string key =
        found == channelOf.end()
            ? ""
            : makeNewsKey(found->second->strKey, "RSSChannel" + std::to_string(hit.channelNo),
                          "RSSItem" + std::to_string(hit.itemNo));
    if (!asJson) {
      out << hit.title << '\t' << channel << '\t' << isoDate(hit.date) << '\t' << key << '\n';
      continue;
    }
    list.push_back({{"title", hit.title},
                    {"channel", channel},
                    {"date", isoDate(hit.date)},
                    {"key", key},
                    {"address", hit.address},
                    {"link", hit.link},
                    {"read", hit.read},
                    {"starred", hit.starred}});
  }
  if (asJson) out << list.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace zp::cli
