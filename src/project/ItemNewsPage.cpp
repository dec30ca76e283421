// The news page of a project item: a channel's news, or those of every
// channel of a folder.
#include <ostream>

#include "base/FileHelpers.h"
#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "language/colLanguage.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {
namespace {

std::function<std::string(const std::string&)>& pageDateText() {
  static std::function<std::string(const std::string&)> dateText;
  return dateText;
}

// The labels in the user's language, asked once for each page written.
NewsPageLabels newsPageLabelsFromCatalogue() {
  colLanguage& lang = objLanguage();
  return {lang.searchItem("colRSSChannels", 1, "Ultima modificación:"),
          lang.searchItem("colRSSChannels", 2, "Copyright:"),
          lang.searchItem("colRSSItems", 1, "Categoría:"),
          lang.searchItem("colRSSItems", 2, "Asunto:"),
          lang.searchItem("colRSSItems", 3, "Autor:"),
          lang.searchItem("colRSSItems", 4, "Fecha publicación:"),
          pageDateText()};
}

}  // namespace

void setNewsPageDateText(std::function<std::string(const std::string&)> dateText) {
  pageDateText() = std::move(dateText);
}

bool clsItem::writeHTML(std::ostream& out, const std::string& strKey) {
  try {
    NewsPageLabels labels = newsPageLabelsFromCatalogue();
    writeNewsPageStart(out, strTitle);
    if (intType == kFolder) {
      for (clsItem& child : objColItems) {
        if (child.intType != kChannel || child.strKey.empty()) continue;
        // A page never waits on the network: a channel never fetched shows nothing.
        if (!child.documentIsCurrent() && (!fileExists(child.localPath()) || !child.Load(false)))
          continue;
        child.objRSS.writeHTML(out, strKey, labels);
      }
    } else if (intType == kChannel) {
      if (std::optional<ChannelState> state = readState(); state && !state->last) {
        writeNewsPageNotice(out, objLanguage().searchItemValue(
                                     "Failures", 20, "No se ha podido actualizar este canal: %1",
                                     {describeFailure(state->last)}));
      }
      objRSS.writeHTML(out, strKey, labels);
    }
    writeNewsPageEnd(out);
    return static_cast<bool>(out);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zp
