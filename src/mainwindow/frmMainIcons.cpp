// Channels filled in by their first fetch: the feed's title for a channel
// added without one, and the site's icon of a channel (SiteIcons) in place of
// the standard picture, with the marks painted over it.
#include <QPainter>
#include <QTreeWidget>

#include "base/TextEncoding.h"
#include "mainwindow/SiteIcons.h"
#include "mainwindow/frmMain.h"
#include "project/clsItem.h"

namespace zp {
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
  const QImage* site = siteIcons_->iconOf(key);
  if (!site) return failed ? failedPicture(index) : picture(index);
  const int size = pictureSize();
  QPixmap pixmap =
      QPixmap::fromImage(site->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
