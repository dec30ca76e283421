// Saves a picture of the whole X screen and says whether anything is drawn on
// it: more than a handful of distinct colours and, when a colour is given
// (#RRGGBB), that colour over an area of about 30 x 30 pixels or more (more
// than an icon has). Used by the end-to-end tests.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2 || (argc > 2 && !QColor::isValidColorName(QString::fromUtf8(argv[2])))) {
    std::fprintf(stderr, "usage: zp-grab-screen OUT.png [#RRGGBB]\n");
    return 2;
  }
  QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (shot.isNull() || !shot.save(argv[1])) return 2;
  const QRgb wanted = argc > 2 ? QColor::fromString(QString::fromUtf8(argv[2])).rgb() : 0;
  int wantedSamples = 0;
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3) {
    for (int x = 0; x < shot.width(); x += 3) {
      colours.insert(shot.pixel(x, y));
      wantedSamples += shot.pixel(x, y) == wanted;
    }
  }
  const bool found = argc <= 2 || wantedSamples >= 100;  // one sample per 3 x 3 pixels
  std::printf("%lld colours%s\n", static_cast<long long>(colours.size()),
              found ? "" : ", without the one asked for");
  return colours.size() > 16 && found ? 0 : 1;
}
