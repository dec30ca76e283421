// Saves a picture of the whole X screen and says whether anything is drawn on
// it: more than a handful of distinct colours. Used by the end-to-end tests.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: zp-grab-screen OUT.png\n");
    return 2;
  }
  QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (shot.isNull() || !shot.save(argv[1])) return 2;
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  std::printf("%lld colours\n", static_cast<long long>(colours.size()));
  return colours.size() > 16 ? 0 : 1;
}
