// The news page of a project item: a channel's news, or those of every
// channel of a folder.
#include <ostream>
#include <sstream>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "language/colLanguage.h"
#include "project/FailureText.h"
#include "project/FolderPage.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"

namespace zp {
namespace {

std::function<std::string(const std::string&)>& pageDateText() {
  static std::function<std::string(const std::string&)> dateText;
  return dateText;
}

std::string replaceCount(std::string text, int count) {
  const std::string value = std::to_string(count);
  for (size_t at = text.find("%1"); at != std::string::npos;
       at = text.find("%1", at + value.size()))
    text.replace(at, 2, value);
  return text;
}

}  // namespace

NewsPageLabels newsPageLabelsFromCatalogue() {
  colLanguage& lang = objLanguage();
  NewsPageLabels labels;
  labels.lastUpdate = lang.searchItem("colRSSChannels", 1, "Ultima modificación:");
  labels.copyright = lang.searchItem("colRSSChannels", 2, "Copyright:");
  labels.category = lang.searchItem("colRSSItems", 1, "Categoría:");
  labels.subject = lang.searchItem("colRSSItems", 2, "Asunto:");
  labels.author = lang.searchItem("colRSSItems", 3, "Autor:");
  labels.published = lang.searchItem("colRSSItems", 4, "Fecha publicación:");
  labels.untitled = untitledNewsCaption();
  labels.openArticle = lang.searchItem("colRSSItems", 6, "Abrir el artículo");
  labels.enclosures = lang.searchItem("colRSSItems", 7, "Archivos");
  labels.starred = lang.searchItem("colRSSItems", 8, "Destacada");
  labels.dateText = pageDateText();
  return labels;
}

std::vector<ChannelExcerpt> channelExcerpt(const ChannelParticulars& channel) {
  clsItem item;
  channelItemOf(channel, item);
  const std::string cache = item.localPath();
  if (std::optional<ChannelState> state = ChannelState::read(item.statePath(), true);
      state && state->page && state->describes(cache))
    return std::move(*state->page);
  if (!fileExists(cache) || !item.Load(false)) return {};
  item.storeCounts();  // the side file keeps the page for the next time
  return excerptOf(item.objRSS);
}

FolderPageJob folderPageJob(const clsItem& folder) {
  FolderPageJob job;
  job.title = folder.strTitle;
  for (const clsItem& child : folder.objColItems)
    if (child.intType == kChannel) job.channels.push_back(particularsOf(child));
  job.labels = newsPageLabelsFromCatalogue();
  job.moreText = objLanguage().searchItem("FolderPage", 1, "... y %1 noticias más en este canal");
  return job;
}

std::string writeFolderPage(const FolderPageJob& job) {
  std::ostringstream out;
  writeNewsPageStart(out, job.title);
  for (const ChannelParticulars& channel : job.channels)
    for (const ChannelExcerpt& excerpt : channelExcerpt(channel))
      writeChannelExcerpt(out, excerpt, job.labels, replaceCount(job.moreText, excerpt.more));
  writeNewsPageEnd(out);
  return std::move(out).str();
}

std::string channelPageNotice(const clsItem& channel) {
  std::optional<ChannelState> state = channel.readState();
  if (!state || state->last) return {};
  return objLanguage().searchItemValue("Failures", 20, "No se ha podido actualizar este canal: %1",
                                       {describeFailure(state->last)});
}

void writeChannelPage(std::ostream& out, const std::string& title, const clsRSS& document,
                      const std::string& selectionKey, const NewsPageLabels& labels,
                      const std::string& notice) {
  writeNewsPageStart(out, title);
  if (!notice.empty()) writeNewsPageNotice(out, notice);
  document.writeHTML(out, selectionKey, labels);
  writeNewsPageEnd(out);
}

std::string noticeOnlyChannelPage(const clsItem& channel, const std::string& notice) {
  std::ostringstream out;
  writeChannelPage(out, channel.strTitle, clsRSS{}, channel.strKey, newsPageLabelsFromCatalogue(),
                   notice);
  return std::move(out).str();
}

std::string untitledNewsCaption() {
  return objLanguage().searchItem("colRSSItems", 5, "(sin título)");
}

ShownChannelJob shownChannelJob(const clsItem& channel, bool withPage) {
  ShownChannelJob job;
  job.channel = particularsOf(channel);
  job.selectionKey = channel.strKey;
  job.withPage = withPage;
  job.untitled = untitledNewsCaption();
  if (withPage) {
    job.labels = newsPageLabelsFromCatalogue();
    job.notice = channelPageNotice(channel);
  }
  return job;
}

std::unique_ptr<ShownChannel> readShownChannel(const ShownChannelJob& job) {
  auto shown = std::make_unique<ShownChannel>();
  clsItem& item = shown->item;
  channelItemOf(job.channel, item);
  if (!fileExists(item.localPath()) || !item.Load(false)) return shown;
  try {
    shown->rows = item.objRSS.listRows(item.strKey, job.newPicture, job.readPicture, job.untitled);
  } catch (const std::exception&) {
    item.Clear();  // nothing to take: the window reads the file itself
    shown->rows.clear();
    return shown;
  }
  if (job.withPage) {
    try {
      std::ostringstream page;
      writeChannelPage(page, job.channel.title, item.objRSS, job.selectionKey, job.labels,
                       job.notice);
      shown->stagedPage = stageFile(newsPagePath(), std::move(page).str());
    } catch (const std::exception&) {
      // No page: the window writes it itself.
    }
  }
  return shown;
}

void setNewsPageDateText(std::function<std::string(const std::string&)> dateText) {
  pageDateText() = std::move(dateText);
}

bool clsItem::writeHTML(std::ostream& out, const std::string& strKey) {
  try {
    if (intType == kFolder) {
      // The whole page comes from the side files: no channel stays loaded.
      out << writeFolderPage(folderPageJob(*this));
      return static_cast<bool>(out);
    }
    if (intType == kChannel) {
      writeChannelPage(out, strTitle, objRSS, strKey, newsPageLabelsFromCatalogue(),
                       channelPageNotice(*this));
    } else {
      writeNewsPageStart(out, strTitle);
      writeNewsPageEnd(out);
    }
    return static_cast<bool>(out);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace zp
