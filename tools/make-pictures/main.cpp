// Draws the program's pictures and writes them below the assets folder:
//   make-pictures ASSETS_DIR [--preview SHEET.png]
// PNGs go to ASSETS_DIR/pictures, the news page GIFs to ASSETS_DIR/Images. Every GIF written
// is read back through Qt's GIF reader and compared pixel for pixel with what was meant,
// together with two harder pictures that push the LZW coder through code widening and
// table resets; any difference fails the run.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>
#include <vector>

#include "GifWriter.h"
#include "Pictures.h"

namespace {

using namespace zp::pictures;

struct Picture {
  const char* file;  // relative to the assets folder
  std::function<QImage()> draw;
};

const std::vector<Picture>& pngs() {
  static const std::vector<Picture> list = {
      {"pictures/tree-new-news.png", treeNewNews},
      {"pictures/tree-read-news.png", treeReadNews},
      {"pictures/tree-channel.png", treeChannel},
      {"pictures/tree-folder.png", treeFolder},
      {"pictures/tree-channel-news.png", treeChannelWithNews},
      {"pictures/tree-web-page.png", treeWebPage},
      {"pictures/toolbar-new.png", toolbarNew},
      {"pictures/toolbar-modify.png", toolbarModify},
      {"pictures/toolbar-delete.png", toolbarDelete},
      {"pictures/toolbar-first.png", toolbarFirst},
      {"pictures/toolbar-last.png", toolbarLast},
      {"pictures/toolbar-previous.png", toolbarPrevious},
      {"pictures/toolbar-next.png", toolbarNext},
      {"pictures/program-icon.png", [] { return programIcon(64); }},
      {"pictures/program-icon-32.png", [] { return programIcon(32); }},
  };
  return list;
}

// The news page has a white body, so soft edges are blended onto white.
const std::vector<Picture>& gifs() {
  static const std::vector<Picture> list = {
      {"Images/logoBackGround.gif", pageWatermark},
      {"Images/newFeedItem.gif", newItemMarker},
      {"Images/readFeedItem.gif", readItemMarker},
  };
  return list;
}

QImage decodeGif(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Qt hands transparent pixels back with whatever colour the palette entry had.
bool sameAsMeant(const QImage& decoded, const QImage& meant) {
  if (decoded.size() != meant.size()) return false;
  for (int y = 0; y < meant.height(); ++y)
    for (int x = 0; x < meant.width(); ++x) {
      const QRgb a = decoded.pixel(x, y), b = meant.pixel(x, y);
      if (qAlpha(b) == 0 ? qAlpha(a) != 0 : a != b) return false;
    }
  return true;
}

bool roundTrips(const char* what, const QImage& image) {
  const QImage decoded = decodeGif(encodeGif(image, Qt::white));
  if (sameAsMeant(decoded, gifRendition(image, Qt::white))) return true;
  std::fprintf(stderr, "make-pictures: %s does not read back as written\n", what);
  return false;
}

// Noise defeats the LZW table, so a large noisy picture fills it to 4096 entries many times;
// the second picture has far more than 256 colours and a transparent hole.
bool coderHoldsUnderStress() {
  QRandomGenerator random(7);
  QImage noise(301, 199, QImage::Format_ARGB32);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x)
      noise.setPixel(x, y,
                     qRgb(random.bounded(8) * 36, random.bounded(8) * 36, random.bounded(4) * 80));
  QImage ramp(256, 64, QImage::Format_ARGB32);
  for (int y = 0; y < ramp.height(); ++y)
    for (int x = 0; x < ramp.width(); ++x)
      ramp.setPixel(x, y, (x > 100 && x < 120) ? 0u : qRgba(x, y * 4, 255 - x, 255));
  QImage dot(1, 1, QImage::Format_ARGB32);
  dot.fill(qRgb(10, 20, 30));
  return roundTrips("a noisy test picture", noise) && roundTrips("a colour ramp", ramp) &&
         roundTrips("a one-pixel picture", dot);
}

QImage previewSheet() {
  std::vector<QImage> images;
  for (const auto& picture : pngs()) images.push_back(picture.draw());
  for (const auto& picture : gifs()) images.push_back(gifRendition(picture.draw(), Qt::white));

  // Row 1: four times, pixel for pixel (at most 72 pixels). Row 2: as drawn. Row 3: at
  // 16 x 16 as the tree shows it, on the window's pale cream.
  const int bigRow = 80, ownRow = 168, smallRow = 32;
  int width = 0;
  for (const QImage& image : images) width += std::max(80, image.width() + 8);
  QImage sheet(width, bigRow + ownRow + smallRow, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.fillRect(0, bigRow + ownRow, width, smallRow, QColor(0xF0, 0xF0, 0xE0));
  int x = 0;
  for (const QImage& image : images) {
    const int big = std::min(72, image.width() * 4);
    p.drawImage(QRect(x + 4, 4, big, big), image);
    p.drawImage(x + 4, bigRow + 4, image);
    p.drawImage(x + 4, bigRow + ownRow + 8,
                image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    x += std::max(80, image.width() + 8);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2 && !(args.size() == 4 && args[2] == "--preview")) {
    std::fprintf(stderr, "usage: make-pictures ASSETS_DIR [--preview SHEET.png]\n");
    return 2;
  }
  const QDir assets(args[1]);
  if (!assets.mkpath("pictures") || !assets.mkpath("Images")) {
    std::fprintf(stderr, "make-pictures: cannot create folders in %s\n", qPrintable(args[1]));
    return 1;
  }

  bool ok = true;
  for (const auto& picture : pngs()) {
    if (!picture.draw().save(assets.filePath(picture.file), "PNG")) {
      std::fprintf(stderr, "make-pictures: cannot write %s\n", picture.file);
      ok = false;
    }
  }
  for (const auto& picture : gifs()) {
    const QImage image = picture.draw();
    if (!writeGif(image, Qt::white, assets.filePath(picture.file))) {
      std::fprintf(stderr, "make-pictures: cannot write %s\n", picture.file);
      ok = false;
      continue;
    }
    QImageReader reader(assets.filePath(picture.file), "gif");
    if (!sameAsMeant(reader.read().convertToFormat(QImage::Format_ARGB32),
                     gifRendition(image, Qt::white))) {
      std::fprintf(stderr, "make-pictures: %s does not read back as written\n", picture.file);
      ok = false;
    }
  }
  ok = coderHoldsUnderStress() && ok;
  if (args.size() == 4 && !previewSheet().save(args[3], "PNG")) {
    std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(args[3]));
    ok = false;
  }
  return ok ? 0 : 1;
}
