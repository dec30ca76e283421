#pragma once
// Announces the news that refreshes brought: in the window's own pop-up
// (titles that lead to their news, "mark all read"), in the desktop's
// notifications, or not at all, as the settings say. It gathers what each
// refresh added and shows it when the refresh side says there is news to
// announce; it reaches the window only through AnnounceHost.
#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "controls/popup/AlertNews.h"
#include "project/ChannelRefresh.h"
#include "project/Settings.h"

namespace zp {

class DesktopNotifier;

// One news announced: the project item of its channel and the news itself.
struct AnnouncedNews {
  std::string channel;  // the channel's item key
  FreshNews news;
};

class AnnounceHost {
 public:
  virtual ~AnnounceHost() = default;
  // The channel's title as the tree names it, "" when it is gone.
  virtual std::string announcedChannelTitle(const std::string& channelKey) const = 0;
  // Brings the window forward with the news shown and selected.
  virtual void showAnnouncedNews(const AnnouncedNews& news) = 0;
  virtual void markAnnouncedRead(const std::vector<AnnouncedNews>& news) = 0;
};

// The pop-up's texts for news: a heading naming the channel (the title of
// the first news's channel; one a news) or how many channels, the first
// kListed titles and how many more.
AlertNews alertNewsFor(const std::vector<AnnouncedNews>& news,
                       const std::vector<std::string>& channelTitles);

class NewsAnnouncer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kListed = 5;
  static constexpr uint32_t kBackColor = 0xC0FFFF;  // pale yellow

  NewsAnnouncer(AnnounceHost& host, QObject* parent);
  ~NewsAnnouncer() override;

  // Take effect at once, also for a pop-up showing now.
  void setMode(Announce mode) { mode_ = mode; }
  void setSeconds(int seconds) { seconds_ = seconds; }
  Announce mode() const { return mode_; }
  int seconds() const { return seconds_; }
  // The desktop's notifications: tests hand in one on a bus of their own.
  DesktopNotifier* notifier() const { return notifier_; }

  // A refresh's outcome: the news it added are kept for the announcement.
  void gather(const RefreshOutcome& outcome);
  // A run of refreshes starts: what quiet refreshes left is forgotten.
  void runStarted() { pending_.clear(); }
  // There is news to announce; text says so when no news were gathered
  // (news that changed rather than came).
  void announce(const QString& text);
  // What the last announcement holds.
  const std::vector<AnnouncedNews>& announced() const { return shown_; }

  // The pop-up's links.
  void chooseTitle(int index);
  void markAllRead();

 private:
  // The announcement as the pop-up shows it.
  AlertNews currentNews() const;
  void display();
  void showInPopUp(const AlertNews& news);

  AnnounceHost& host_;
  DesktopNotifier* notifier_;
  Announce mode_ = Announce::popup;
  int seconds_ = 8;
  std::vector<AnnouncedNews> pending_;  // gathered since the last announcement
  std::vector<AnnouncedNews> shown_;    // in the announcement showing
  // An announcement was just made: the outcome that caused it may follow
  // within the same turn of the event loop.
  bool justAnnounced_ = false;
  QString announcedText_;
};

}  // namespace zp
