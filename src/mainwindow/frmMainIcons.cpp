// Channels filled in by their first fetch: the feed's title for a channel
// added without one, and the site's icon of a channel in place of the standard
// picture, looked for off the window's thread with transfers of its own once
// the channel has been fetched, and the marks painted over it.
#include <QFutureWatcher>
#include <QPainter>
#include <QThreadPool>
#include <QTreeWidget>
#include <QtConcurrent>

#include "base/TextEncoding.h"
#include "mainwindow/SiteIcon.h"
#include "mainwindow/frmMain.h"
#include "project/ChannelIcon.h"
#include "project/clsItem.h"

namespace zp {
namespace {

std::vector<std::string> keysOf(const std::vector<ChannelParticulars>& channels) {
  std::vector<std::string> keys;
  for (const ChannelParticulars& c : channels) keys.push_back(c.key);
  return keys;
}

std::vector<const ChannelParticulars*> pointersTo(const std::vector<ChannelParticulars>& channels) {
  std::vector<const ChannelParticulars*> out;
  for (const ChannelParticulars& c : channels) out.push_back(&c);
  return out;
}

}  // namespace

void frmMain::lookForIcons(std::vector<ChannelParticulars> channels) {
  if (!siteIcons_ || closing_) return;
  std::erase_if(channels, [this](const ChannelParticulars& c) {
    return iconLooks_.count(c.key) > 0 || siteIconOf_.count(c.key) > 0;
  });
  if (channels.empty()) return;
  for (const ChannelParticulars& c : channels) iconLooks_.insert(c.key);
  ++iconBatches_;
  IconLookOptions options;
  options.limits = transferLimits_;
  options.decodes = [](std::string_view bytes) { return !decodeSiteIcon(bytes).isNull(); };
  options.now = iconClock_;
  options.stop = iconStop_.get();
  auto* job = new QFutureWatcher<void>(this);
  connect(job, &QFutureWatcher<void>::finished, this, [this, job, keys = keysOf(channels)] {
    job->deleteLater();
    --iconBatches_;
    for (const std::string& key : keys) iconLooks_.erase(key);
  });
  // One batch at a time, on a pool of its own: a slow site never holds up
  // the workers that store refreshed news. The icons kept show first, each
  // as soon as it is read; then the sites due are asked. The window waits
  // for the pool before it goes, so the icons posted to it find it.
  job->setFuture(QtConcurrent::run(iconPool_.get(), [this, channels = std::move(channels), options,
                                                     stop = iconStop_]() mutable {
    std::vector<const ChannelParticulars*> without;
    for (bool looking : {false, true}) {
      options.mayLook = looking;
      for (const ChannelParticulars* c : looking ? without : pointersTo(channels)) {
        if (stop->load()) return;
        IconOutcome outcome = channelIcon(*c, options);
        QImage image = outcome.bytes.empty() ? QImage() : decodeSiteIcon(outcome.bytes);
        if (image.isNull()) {
          if (!looking) without.push_back(c);
          continue;
        }
        QMetaObject::invokeMethod(
            this, [this, key = c->key, image] { showSiteIcon(key, image); }, Qt::QueuedConnection);
      }
    }
  }));
}

void frmMain::showSiteIcon(const std::string& key, const QImage& image) {
  siteIconOf_[key] = image;
  if (QTreeWidgetItem* node = nodeByKey(key)) updateChannelPicture(node);
}

void frmMain::stopIconLooks() {
  iconStop_->store(true);
  iconPool_->waitForDone();
}

void frmMain::afterChannelFetched(const clsItem& channel) {
  if (lastOutcome(channel.strKey) && siteIconOf_.count(channel.strKey) == 0)
    lookForIcons({particularsOf(channel)});
}

void frmMain::takeFeedTitle(clsItem& channel, std::string feedTitle) {
  if (feedTitle.empty()) {
    if (const clsRSSChannel* first = channel.objRSS.objColChannels.Item(1))
      feedTitle = std::string(trimBlanks(first->strTitle));
  }
  channel.strTitle = feedTitle.empty() ? channel.strURL : feedTitle;
  saveProject();
}

QIcon frmMain::channelPicture(const std::string& key, int index) const {
  const bool failed = !lastOutcome(key);
  auto site = siteIconOf_.find(key);
  if (site == siteIconOf_.end()) return failed ? failedPicture(index) : picture(index);
  const int size = pictureSize();
  QPixmap pixmap = QPixmap::fromImage(
      site->second.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  if (failed)
    paintFailedMark(pixmap);
  else if (index == picture::kChannelWithNews)
    paintNewsMark(pixmap);
  return QIcon(pixmap);
}

// The standard picture of new news says so by itself; a site's icon gets a
// small blue dot over its lower right corner.
void frmMain::paintNewsMark(QPixmap& pixmap) {
  const double size = pixmap.width();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double d = size * 0.5;
  painter.setPen(QPen(Qt::white, std::max(1.0, size / 16)));
  painter.setBrush(QColor(0, 0, 255));
  painter.drawEllipse(QRectF(size - d, size - d, d, d).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zp
