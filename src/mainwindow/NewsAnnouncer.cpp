/*
 * Collects the news of refresh outcomes in pending_, moves them to shown_ when announce is called,
 * and shows them as mode_ says. Desktop notifications fall back to the shared frmAlert pop-up when
 * the notifier fails. Right after announce, justAnnounced_ holds until the event loop turns, so an
 * outcome gathered in that turn joins shown_ and the display is refreshed. The pop-up's links and
 * the notification's action act on shown_ through AnnounceHost.
 */
#include "mainwindow/NewsAnnouncer.h"

#include <QTimer>
#include <set>

#include "controls/popup/frmAlert.h"
#include "language/colLanguage.h"
#include "mainwindow/DesktopNotifier.h"

namespace zp {
namespace {

constexpr const char* kSection = "Popup";

// Looks up text id in the "Popup" section, with builtIn used when the catalogue has none.
QString popupText(int id, const char* builtIn, std::vector<std::string> values = {}) {
  return QString::fromStdString(objLanguage().searchItemValue(kSection, id, builtIn, values));
}

}  // namespace

AlertNews alertNewsFor(const std::vector<AnnouncedNews>& news,
                       const std::vector<std::string>& channelTitles) {
  AlertNews alert;
  std::set<std::string> channels;
  for (const AnnouncedNews& n : news) channels.insert(n.channel);
  // The channel is named only when every news is from one channel. Example: three news from two
  // channels give the count text with "2".
  alert.heading =
      channels.size() == 1 && !channelTitles.empty()
          ? popupText(1, "Nuevas noticias de '%1'", {channelTitles.front()})
          : popupText(2, "Nuevas noticias de %1 canales", {std::to_string(channels.size())});
  for (const AnnouncedNews& n : news) {
    // At most kListed (5) titles: seven news give five titles and a "more" of 2.
    if (alert.titles.size() == NewsAnnouncer::kListed) break;
    alert.titles << QString::fromStdString(n.news.title);
  }
  if (const auto more = static_cast<qsizetype>(news.size()) - alert.titles.size(); more > 0)
    alert.more = popupText(3, "y %1 más", {std::to_string(more)});
  alert.markAllRead = popupText(4, "Marcar todas como leídas");
  return alert;
}

NewsAnnouncer::NewsAnnouncer(AnnounceHost& host, QObject* parent)
    : QObject(parent), host_(host), notifier_(new DesktopNotifier(this)) {
  // The newest news is the first the last refresh added.
  connect(notifier_, &DesktopNotifier::chosen, this, [this] {
    // shown_.front() is the newest, because gather puts each outcome's news ahead of what was
    // there.
    if (!shown_.empty()) host_.showAnnouncedNews(shown_.front());
  });
  // No notification service: the window's own pop-up says it.
  connect(notifier_, &DesktopNotifier::failed, this, [this] {
    // The fallback applies only if the mode is still desktop when the service's failure arrives.
    if (mode_ == Announce::desktop) showInPopUp(currentNews());
  });
}

NewsAnnouncer::~NewsAnnouncer() = default;

void NewsAnnouncer::gather(const RefreshOutcome& outcome) {
  if (outcome.fresh.empty()) return;
  // During the turn of an announcement, news goes straight to the announcement showing and is
  // shown again below.
  std::vector<AnnouncedNews>& into = justAnnounced_ ? shown_ : pending_;
  // The newest first: a feed lists its newest news first, and the refresh
  // that came last brought the newest of all.
  std::vector<AnnouncedNews> added;
  for (const FreshNews& news : outcome.fresh) added.push_back({outcome.key, news});
  // Inserting the block at the front keeps the feed's own order inside it, ahead of older
  // outcomes.
  into.insert(into.begin(), added.begin(), added.end());
  if (justAnnounced_) display();
}

void NewsAnnouncer::announce(const QString& text) {
  // pending_ is left empty for the next run of refreshes.
  shown_ = std::exchange(pending_, {});
  announcedText_ = text;
  justAnnounced_ = true;
  // The refresh side announces a channel just before it hands its outcome
  // on: that outcome still belongs to this announcement.
  QTimer::singleShot(0, this, [this] { justAnnounced_ = false; });
  display();
}

AlertNews NewsAnnouncer::currentNews() const {
  // No titles: showInPopUp then shows the heading alone as a plain message.
  if (shown_.empty()) return {announcedText_, {}, {}, {}};  // news changed, none came
  std::vector<std::string> titles;
  // Titles run parallel to shown_; alertNewsFor names the channel from the first one.
  for (const AnnouncedNews& n : shown_) titles.push_back(host_.announcedChannelTitle(n.channel));
  return alertNewsFor(shown_, titles);
}

void NewsAnnouncer::display() {
  if (mode_ == Announce::none) return;
  const AlertNews news = currentNews();
  if (mode_ == Announce::desktop) {
    QStringList body = news.titles;
    if (!news.more.isEmpty()) body << news.more;
    // The settings hold seconds; the service takes milliseconds.
    notifier_->notify(news.heading, body, popupText(5, "Mostrar"), seconds_ * 1000);
    return;
  }
  showInPopUp(news);
}

void NewsAnnouncer::showInPopUp(const AlertNews& news) {
  frmAlert& alert = frmAlert::instance();
  // frmAlert is one shared instance: UniqueConnection keeps repeated pop-ups from connecting
  // twice, which would make one click act twice.
  connect(&alert, &frmAlert::titleChosen, this, &NewsAnnouncer::chooseTitle, Qt::UniqueConnection);
  connect(&alert, &frmAlert::markAllReadChosen, this, &NewsAnnouncer::markAllRead,
          Qt::UniqueConnection);
  if (news.titles.isEmpty()) {
    alert.DisplayMessage(news.heading, seconds_, false, true, false, kBackColor, false);
  } else {
    alert.DisplayNews(news, seconds_, kBackColor);
  }
}

void NewsAnnouncer::chooseTitle(int index) {
  // The pop-up's index is a position among the listed titles, which are the first entries of
  // shown_ in the same order.
  if (index >= 0 && index < static_cast<int>(shown_.size()))
    host_.showAnnouncedNews(shown_[static_cast<size_t>(index)]);
}

void NewsAnnouncer::markAllRead() {
  if (!shown_.empty()) host_.markAnnouncedRead(shown_);
}

}  // namespace zp
