#include "mainwindow/SiteIcon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace zp {
namespace {

QImage transparent(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// An SVG is drawn at the size wanted, not scaled from a default one.
QImage renderSvg(const QByteArray& data, int size) {
  QSvgRenderer renderer(data);
  if (!renderer.isValid()) return {};
  QImage image = transparent(size);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

}  // namespace

QImage decodeSiteIcon(std::string_view bytes, int size) {
  const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // A few hundred bytes of compressed SVG can unfold into gigabytes, and a
  // picture's header can promise any size: a site's icon never needs either.
  constexpr qsizetype kMostSvgBytes = 512 * 1024;
  constexpr int kMostDecodedMegabytes = 32;  // 2,896 x 2,896 pixels of 32 bits
  reader.setAllocationLimit(kMostDecodedMegabytes);
  const QByteArray format = reader.format();
  if (format == "svgz") return {};
  if (format == "svg") return data.size() > kMostSvgBytes ? QImage() : renderSvg(data, size);
  if (format.isEmpty()) return {};
  // An ICO holds several sizes: the largest reads best once scaled down.
  QImage best;
  constexpr int kMostImages = 16;  // an animation's frames are all the same size
  for (int i = 0; i < kMostImages; ++i) {
    QImage image = reader.read();
    if (!image.isNull() && image.width() * image.height() > best.width() * best.height())
      best = std::move(image);
    if (!reader.jumpToNextImage()) break;
  }
  if (best.isNull()) return {};
  QImage scaled = best.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage square = transparent(size);
  QPainter painter(&square);
  painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  return square;
}

}  // namespace zp
