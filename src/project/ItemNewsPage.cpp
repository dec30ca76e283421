// The news page of a project item: a channel's news, or those of every
// channel of a folder.
#include <algorithm>
#include <ostream>
#include <sstream>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/ChannelPage.h"
#include "feed/NewsKey.h"
#include "feed/NewsPage.h"
#include "feed/NewsPageLabels.h"
#include "language/colLanguage.h"
#include "project/FailureText.h"
#include "project/FolderPage.h"
#include "project/RowCache.h"
#include "project/ShownChannel.h"
#include "project/clsItem.h"

namespace zp {
namespace {

// Function-local statics that stay empty until setNewsPageDateText and setNewsPageNumberText are
// called. Each set of labels copies whatever they hold at that moment.
std::function<std::string(const std::string&)>& pageDateText() {
  static std::function<std::string(const std::string&)> dateText;
  return dateText;
}

std::function<std::string(std::size_t)>& pageNumberText() {
  static std::function<std::string(std::size_t)> numberText;
  return numberText;
}

}  // namespace

// Each label is looked up by catalogue section and index, with a built-in Spanish text given
// alongside. The date and number formatters are copied into the labels.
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
  labels.moreNews = lang.searchItem("colRSSItems", 9, "... y %1 noticias más:");
  labels.nextPage = lang.searchItem("colRSSItems", 10, "siguientes");
  labels.previousPage = lang.searchItem("colRSSItems", 11, "anteriores");
  labels.dateText = pageDateText();
  labels.numberText = pageNumberText();
  return labels;
}

std::vector<ChannelExcerpt> channelExcerpt(const ChannelParticulars& channel) {
  clsItem item;
  channelItemOf(channel, item);
  const std::string cache = item.localPath();
  // Uses the page kept in the side file when that file still describes the cache file as it is
  // now, and reads nothing else.
  if (std::optional<ChannelState> state = ChannelState::read(item.statePath(), true);
      state && state->page && state->describes(cache))
    return std::move(*state->page);
  // Without a cache file, or after a failed Load (which itself deletes a damaged cache file), the
  // channel shows nothing.
  if (!fileExists(cache) || !item.Load(false)) return {};
  // storeCounts writes only while the loaded document still matches the cache file, so a file
  // replaced meanwhile gets no stale page.
  item.storeCounts();  // the side file keeps the page for the next time
  return excerptOf(item.objRSS);
}

FolderPageJob folderPageJob(const clsItem& folder) {
  FolderPageJob job;
  job.title = folder.strTitle;
  // Only direct children of type kChannel are taken; subfolders and other items are skipped.
  for (const clsItem& child : folder.objColItems)
    if (child.intType == kChannel) job.channels.push_back(particularsOf(child));
  job.labels = newsPageLabelsFromCatalogue();
  job.moreText = objLanguage().searchItem("FolderPage", 1, "... y %1 noticias más en este canal");
  job.moreChannelsText = objLanguage().searchItem("FolderPage", 2, "... y %1 canales más:");
  return job;
}

std::string writeFolderPage(const FolderPageJob& job) {
  std::ostringstream out;
  writeNewsPageStart(out, job.title);
  const std::size_t count = job.channels.size();
  // The page is clamped to at least 0 and the range to the channel count. With 25 channels, page 1
  // covers indices 10 to 19 and page 2 covers 20 to 24; page 5 gives an empty range.
  const std::size_t from =
      std::min(count, static_cast<std::size_t>(std::max(job.page, 0)) * kFolderPageChannels);
  const std::size_t to = std::min(count, from + kFolderPageChannels);
  // Each channel in the range is read now, on the calling thread. Its excerpt's more count fills
  // %1 in moreText.
  for (std::size_t c = from; c < to; ++c)
    for (const ChannelExcerpt& excerpt : channelExcerpt(job.channels[c]))
      writeChannelExcerpt(out, excerpt, job.labels,
                          job.labels.counted(job.moreText, static_cast<std::size_t>(excerpt.more)));
  // count - to is the number of channels on later pages: 5 on page 1 of 25, and 0 on the last
  // page.
  writePageLinks(out, job.page, count - to, job.labels.counted(job.moreChannelsText, count - to),
                 job.labels);
  writeNewsPageEnd(out);
  return std::move(out).str();
}

std::string channelPageNotice(const clsItem& channel) {
  std::optional<ChannelState> state = channel.readState();
  // A missing side file, or a last outcome that succeeded, gives no notice; only a recorded
  // failure is described.
  if (!state || state->last) return {};
  return objLanguage().searchItemValue("Failures", 20, "No se ha podido actualizar este canal: %1",
                                       {describeFailure(state->last)});
}

void writeChannelPage(std::ostream& out, const std::string& title, const clsRSS& document,
                      const std::string& selectionKey, const NewsPageLabels& labels,
                      const std::string& notice, const std::vector<PagedNews>* order, int page) {
  writeNewsPageStart(out, title);
  if (!notice.empty()) writeNewsPageNotice(out, notice);
  // A key with more than one part names a single news, which is written alone. Otherwise the news
  // are listed in the given order, or newest first with the new ones moved to the front.
  if (splitNewsKey(selectionKey).size() > 1) {
    document.writeHTML(out, selectionKey, labels);
  } else if (order) {
    writeChannelPageNews(out, document, *order, page, labels);
  } else {
    std::vector<PagedNews> newestFirst = newsNewestFirst(document);
    putNewFirst(newestFirst);
    writeChannelPageNews(out, document, newestFirst, page, labels);
  }
  writeNewsPageEnd(out);
}

std::string noticeOnlyChannelPage(const clsItem& channel, const std::string& notice) {
  std::ostringstream out;
  // An empty document leaves only the notice between the page's start and its end.
  writeChannelPage(out, channel.strTitle, clsRSS{}, channel.strKey, newsPageLabelsFromCatalogue(),
                   notice);
  return std::move(out).str();
}

std::string untitledNewsCaption() {
  return objLanguage().searchItem("colRSSItems", 5, "(sin título)");
}

ShownChannelJob shownChannelJob(const clsItem& channel) {
  ShownChannelJob job;
  job.channel = particularsOf(channel);
  job.untitled = untitledNewsCaption();
  return job;
}

std::unique_ptr<ShownChannel> readShownChannel(const ShownChannelJob& job) {
  auto shown = std::make_unique<ShownChannel>();
  clsItem& item = shown->item;
  channelItemOf(job.channel, item);
  // Checked before Load, against the file's stamp now: when the row cache describes the file, rows
  // are not built here.
  const bool rowsElsewhere =
      job.rowsFromRowCache && rowCacheDescribes(item.rowsPath(), FileStamp::of(item.localPath()));
  if (!fileExists(item.localPath()) || !item.Load(false)) return shown;
  try {
    if (!rowsElsewhere)
      shown->rows =
          item.objRSS.listRows(item.strKey, job.newPicture, job.readPicture, job.untitled);
  } catch (const std::exception&) {
    // If listRows throws, the loaded document is dropped too, so nothing half-built is handed
    // over.
    item.Clear();  // nothing to take: the window reads the file itself
    shown->rows.clear();
    return shown;
  }
  return shown;
}

std::optional<std::vector<NewsListRow>> readShownRows(const ShownChannelJob& job) {
  clsItem item;
  channelItemOf(job.channel, item);
  // Deleted news are filtered out while the row cache is read. nullopt means the row cache could
  // not serve the cache file; no cache file is parsed here.
  std::optional<std::vector<CachedNews>> news = readRowCache(
      item.rowsPath(), item.localPath(), [](const CachedNews& n) { return n.status != Deleted; });
  if (!news) return std::nullopt;
  std::vector<NewsListRow> rows;
  rows.reserve(news->size());
  for (CachedNews& n : *news)
    rows.push_back(
        listedRowOf(std::move(n), item.strKey, job.untitled, job.newPicture, job.readPicture));
  return rows;
}

void setNewsPageDateText(std::function<std::string(const std::string&)> dateText) {
  pageDateText() = std::move(dateText);
}

void setNewsPageNumberText(std::function<std::string(std::size_t)> numberText) {
  pageNumberText() = std::move(numberText);
}

bool clsItem::writeHTML(std::ostream& out, const std::string& strKey) {
  try {
    // A folder's page is built whole in a string first, then streamed, and the result reflects
    // only the stream's state.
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
    // An exception from the catalogue, a channel's files or the stream is reported as false and
    // not passed on.
    return false;
  }
}

}  // namespace zp
