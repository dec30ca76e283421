// zorvik-pelrin-cli parse: a feed loaded as a channel loads it, as JSON.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/Commands.h"
#include "base/XmlDocument.h"
#include "project/clsItem.h"
#include "base/FileHelpers.h"

namespace zp::cli {
namespace {

using nlohmann::json;

json imageJson(const clsRSSImage& img) {
  return {{"strTitle", img.strTitle},
          {"strWidth", img.strWidth},
          {"strHeight", img.strHeight},
          {"strLink", img.strLink},
          {"strURL", img.strURL}};
}

json itemJson(const clsRSSItem& it) {
  return {{"strKey", it.strKey},           {"strTitle", it.strTitle},
          {"strLink", it.strLink},         {"strComments", it.strComments},
          {"strAuthor", it.strAuthor},     {"strPubDate", it.strPubDate},
          {"strCategory", it.strCategory}, {"strSubject", it.strSubject},
          {"strGuid", it.strGuid},         {"strDescription", it.strDescription},
          {"strContent", it.strContent},   {"intStatus", it.intStatus}};
}

json channelJson(const clsRSSChannel& ch) {
  json items = json::array();
  for (const clsRSSItem& it : ch.objColItems) items.push_back(itemJson(it));
  return {{"strKey", ch.strKey},
          {"strTitle", ch.strTitle},
          {"strURL", ch.strURL},
          {"strDescription", ch.strDescription},
          {"strLanguage", ch.strLanguage},
          {"strCopyright", ch.strCopyright},
          {"strLastBuildDate", ch.strLastBuildDate},
          {"strPubDate", ch.strPubDate},
          {"strGenerator", ch.strGenerator},
          {"strTtl", ch.strTtl},
          {"image", imageJson(ch.objImage)},
          {"items", std::move(items)}};
}

// A bare path becomes a file:// address of its absolute path.
std::string addressOf(const std::string& source) {
  if (isFileUrl(source) || source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0)
    return source;
  return "file://" + std::filesystem::absolute(source).string();
}

}  // namespace

int parse(const std::string& source, std::ostream& out, std::ostream&) {
  clsItem channel;
  channel.intType = kChannel;
  channel.strURL = addressOf(source);
  channel.useScratchCacheFile();  // a download must not touch a channel's cache file
  std::string text = channel.getDocument(channel.strURL, "", "");
  deleteFile(channel.localPath());
  int code = channel.checkDocument(text);
  json channels = json::array();
  for (const clsRSSChannel& ch : channel.objRSS.objColChannels) channels.push_back(channelJson(ch));
  json result = {{"LastError", code}, {"channels", std::move(channels)}};
  out << result.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  return code == 0 ? 0 : 1;
}

}  // namespace zp::cli
