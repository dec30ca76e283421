#pragma once
// The reading side of the window: the item shown in the news list, its page
// or a news item in the reading pane, and the header over them. A channel's
// cache file is read, and a folder's page written, on a worker while the
// window goes on; the latest item asked for is the one shown. It reaches the
// window only through ReadingHost.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "feed/ChannelPage.h"
#include "mainwindow/NewsPageScheme.h"
#include "project/ChannelRefresh.h"
#include "project/FolderPage.h"
#include "project/FreshNews.h"
#include "project/ShownChannel.h"
#include "search/SearchQuery.h"

namespace zp {

class InfoHeader;
class ListMultiple;
class NewsFilterBar;
class ProjectTree;
class ReadingPane;
class clsItem;
class clsProject;
struct NewsListRow;

// What reading needs of the window.
class ReadingHost {
 public:
  virtual ~ReadingHost() = default;
  // The project open now; nullptr when none is, or the window is closing.
  virtual clsProject* readProject() = 0;
  // A message the user answers with OK.
  virtual void tell(const QString& text) = 0;
  virtual void showStatus(const QString& text) = 0;
  // The last outcome of loading or refreshing a channel.
  virtual Status lastOutcome(const std::string& key) const = 0;
  // A channel shown before it was ever fetched: fetched ahead of the others.
  virtual void fetchNow(const ChannelParticulars& channel) = 0;
  // A news item was marked read: the counts follow.
  virtual void newsMarkedRead() = 0;
  // A news item was starred or lost its star: the counts follow.
  virtual void newsStarred() {}
  // The selected row (-1: none) and the last row's index changed.
  virtual void navigationChanged(int selected, int last) = 0;
  // Whether key is a list of found news (a saved search), which the host
  // fills when asked by listFoundNews.
  virtual bool isFoundList(const std::string& key) const {
    (void)key;
    return false;
  }
  virtual void listFoundNews(const std::string& key) { (void)key; }
  // The query whose words a news's page marks; empty for none.
  virtual SearchQuery foundQuery() const { return {}; }
};

class Reading : public QObject {
  Q_OBJECT
 public:
  Reading(ReadingHost& host, ProjectTree* tree, ListMultiple* list, ReadingPane* pane,
          InfoHeader* header, NewsFilterBar* filterBar, QObject* parent);

  // The item whose rows the list shows ("" for none).
  const std::string& shownKey() const { return shownKey_; }
  // Lists the item under key and shows its page; "" makes the next call show
  // its item afresh.
  void showItem(const std::string& key, const QString& caption);
  // The page for the key in the reading pane. A channel's shows its first
  // news in the order the list has them, new ones first; its next pages
  // (channelPage) keep that order.
  void showPage(const std::string& key, const QString& caption);
  // Page `page` (from 0) of the channel page shown, or none when the pane
  // no longer shows one.
  std::optional<std::string> channelPage(int page) const;
  // Answers the pane's request for page `page` (from 0) of the page shown:
  // a channel's at once, a folder's once a worker has written it.
  void answerPage(int page, NewsPageScheme::PageAnswer answer);
  // Shows the channel's rows and page once its cache file is read: here when
  // it is small, else on a worker while the window goes on.
  void showChannelWhenRead(const std::string& key, const QString& caption);
  // After a refresh replaced the shown channel's cache file: its rows, and
  // its page when withPage, read again off this thread.
  void reloadShownChannel(bool withPage, int attempt = 0);
  // The shown channel's rows, made on a worker (rows) or from its document
  // (read from the cache file here unless it is current), keeping the
  // selected row.
  void refillShownChannel(std::vector<NewsListRow>* rows = nullptr);
  // The news of a folder or smart folder shown, read again (after a refresh
  // changed channels below it), keeping the selected row.
  void reloadManyChannels();
  // The view follows the project: the item shown is listed and shown again.
  void refreshShownItem();
  // Search results over the item's list: the header names them, and a page
  // not among them gives way to an empty pane.
  void showFoundList(const QString& caption, bool pageAmongThem);
  // The item shown is gone: the list, header and pane are emptied.
  void clearShownItem();
  void selectNewsIndex(int index);
  // Selects and shows the news once the channel under channelKey is listed:
  // at once when it is, else when its rows come (a pop-up's title chosen).
  void showNewsWhenListed(const std::string& channelKey, const FreshNews& news);
  // Marks read the news whose link is url (a page the pane navigated to).
  void markNewsRead(const QString& url);
  // Marks read the news under a news key: it was shown.
  void markNewsReadByKey(const std::string& newsKey);
  // Loads the article of the news under a news key in the pane.
  void openArticle(const std::string& newsKey);
  // Stars the news, or takes its star away; its page shows it.
  void toggleStar(const std::string& newsKey);
  // Selecting a news loads its article rather than its page from the feed.
  void setOpenArticleOnSelect(bool on) { openArticleOnSelect_ = on; }
  void updateNavigation();
  // While a project loads, pages that finish loading mark nothing read.
  void setLoading(bool loading) { loading_ = loading; }

  bool readingShownChannel() const { return channelReadsPending_ > 0; }

 signals:
  // The news showNewsWhenListed asked for is selected and shown.
  void awaitedNewsShown(const std::string& newsKey);

 public:
  bool writingFolderPage() const { return pagesPending_ > 0; }

 private:
  // What a worker needs to read the channel for the list (and its page).
  ShownChannelJob readJob(const clsItem& channel) const;
  // Writes the first page of the channel's page, its news in the list's
  // order, and shows it.
  void showChannelPage(const clsItem& channel, const QString& caption);
  // The channel's news as the list orders them, new ones first.
  std::vector<PagedNews> listedOrder(const clsItem& channel) const;
  // Forgets the order of the channel page shown and what the list's search
  // and order derived from its rows: another item is shown.
  void dropShownPages();
  // The channel's document read on a worker, its rows already listed
  // (listed) or with it.
  void takeShownChannel(const std::string& key, const QString& caption,
                        std::shared_ptr<ShownChannel> read, bool listed);
  // Writes a folder's page on a worker and shows it when it is done, unless
  // another page was asked for meanwhile.
  void showFolderPage(const clsItem& folder, const QString& caption);
  // Writes a page of a folder on a worker; then takes it on this thread.
  void writeFolderPageOffThread(FolderPageJob job, std::function<void(std::string)> then);
  clsProject* project() const;
  QString shownCaption(const std::string& key) const;
  void sayLastOutcome(const std::string& key);
  void cannotLoad(const std::string& what);
  // A folder's or smart folder's list: the news of its channels, read on a
  // worker; a folder's page, and for a smart folder an empty pane.
  void showManyChannels(const std::string& key, const QString& caption);
  void readManyChannels(const std::string& selectedKey);
  // Hands the rows from from on to the list, a slice per turn of the event
  // loop, while the list they were read for is still the one asked for.
  void fillManyRows(std::shared_ptr<std::vector<NewsListRow>> rows, std::size_t from,
                    const std::string& key, int display, int fill, const std::string& selectedKey);
  // Runs then once the channel of the news holds its document: at once when
  // it does, else read here when small or on a worker (then only when no
  // other page was asked for meanwhile).
  void whenNewsReadable(const std::string& newsKey, std::function<void()> then);
  // Frees the channel's document off this thread, unless it is keep's.
  void releaseDocument(const std::string& key, const std::string& keep);
  // The news asked for by showNewsWhenListed, selected when its rows are in.
  void selectAwaitedNews();
  // The page of one news, made from its feed, in the pane.
  void showNewsPage(const std::string& newsKey, const QString& caption);

  ReadingHost& host_;
  ProjectTree* tree_;
  ListMultiple* list_;
  ReadingPane* pane_;
  InfoHeader* header_;
  NewsFilterBar* filterBar_;
  std::string shownKey_;
  bool loading_ = false;
  bool openArticleOnSelect_ = false;
  std::string pageNewsKey_;     // the news whose own page the pane shows
  std::string awaitedChannel_;  // showNewsWhenListed's channel, "" for none
  FreshNews awaitedNews_;
  std::string heldKey_;       // a channel whose document a folder's list reads
  std::string pagedChannel_;  // the channel whose page the pane shows, pageOrder_ its news
  std::vector<PagedNews> pageOrder_;
  int displayGeneration_ = 0;    // the latest click wins
  int pageGeneration_ = 0;       // the latest page asked for is the one shown
  int pagesPending_ = 0;         // folder pages being written off this thread
  int channelReadsPending_ = 0;  // the shown channel being read off this thread
  int manyFill_ = 0;             // the latest reading of a folder's list
};

}  // namespace zp
