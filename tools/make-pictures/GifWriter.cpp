#include "GifWriter.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zp::pictures {
namespace {

constexpr int kMaxCodes = 4096;  // LZW codes are at most 12 bits wide

// Rounds each channel to its top `bits` bits, spreading the result over the full 0..255 range
// so that white stays white.
QRgb roundColour(QRgb c, int bits) {
  if (bits >= 8) return c | 0xFF000000u;
  const int levels = (1 << bits) - 1;
  auto round = [levels](int v) { return (v * levels + 127) / 255 * 255 / levels; };
  return qRgb(round(qRed(c)), round(qGreen(c)), round(qBlue(c)));
}

struct Indexed {
  std::vector<QRgb> palette;  // entry 0 is the transparent colour when `transparent`
  std::vector<uint8_t> pixels;
  bool transparent = false;
};

// Blends onto the matte and thresholds alpha; transparent pixels come out as 0.
QImage flatten(const QImage& image, QColor matte) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  const int mr = matte.red(), mg = matte.green(), mb = matte.blue();
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb c = line[x];
      const int a = qAlpha(c);
      if (a < 128) {
        line[x] = 0;
        continue;
      }
      auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
      line[x] = qRgb(mix(qRed(c), mr), mix(qGreen(c), mg), mix(qBlue(c), mb));
    }
  }
  return out;
}

bool hasTransparency(const QImage& flat) {
  for (int y = 0; y < flat.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    if (std::any_of(line, line + flat.width(), [](QRgb c) { return qAlpha(c) == 0; })) return true;
  }
  return false;
}

// Rounds the opaque colours coarser until they fit the palette, in place.
void reduceColours(QImage& flat, bool transparent) {
  const int room = transparent ? 255 : 256;
  for (int bits = 8; bits >= 1; --bits) {
    QHash<QRgb, bool> seen;
    for (int y = 0; y < flat.height() && seen.size() <= room; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
      for (int x = 0; x < flat.width(); ++x)
        if (qAlpha(line[x]) != 0) seen.insert(roundColour(line[x], bits), true);
    }
    if (seen.size() > room) continue;
    for (int y = 0; y < flat.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
      for (int x = 0; x < flat.width(); ++x)
        if (qAlpha(line[x]) != 0) line[x] = roundColour(line[x], bits);
    }
    return;
  }
}

Indexed index(const QImage& flat) {
  Indexed result;
  result.transparent = hasTransparency(flat);
  if (result.transparent) result.palette.push_back(qRgb(255, 255, 255));
  QHash<QRgb, uint8_t> slot;
  result.pixels.reserve(size_t(flat.width()) * size_t(flat.height()));
  for (int y = 0; y < flat.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    for (int x = 0; x < flat.width(); ++x) {
      if (qAlpha(line[x]) == 0) {
        result.pixels.push_back(0);
        continue;
      }
      auto it = slot.find(line[x]);
      if (it == slot.end()) {
        it = slot.insert(line[x], uint8_t(result.palette.size()));
        result.palette.push_back(line[x]);
      }
      result.pixels.push_back(*it);
    }
  }
  return result;
}

// Packs variable-width codes least significant bit first, as GIF wants.
class CodeWriter {
 public:
  void write(int code, int width) {
    bits_ |= uint32_t(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(char(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  QByteArray finish() {
    if (count_ > 0) bytes_.push_back(char(bits_ & 0xFF));
    bits_ = 0;
    count_ = 0;
    return bytes_;
  }

 private:
  QByteArray bytes_;
  uint32_t bits_ = 0;
  int count_ = 0;
};

// LZW compression of palette indexes. The code width is kept in step with what a decoder
// does: a decoder adds a table entry for every code after the first since a clear, and
// widens its codes when its next free entry reaches the current width's limit.
QByteArray compress(const std::vector<uint8_t>& pixels, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  std::vector<std::array<int16_t, 256>> table(kMaxCodes);
  CodeWriter out;
  int width = 0, nextEntry = 0, decoderNext = 0, codesSinceClear = 0;

  auto reset = [&] {
    for (auto& row : table) row.fill(-1);
    width = minCodeSize + 1;
    nextEntry = end + 1;
    decoderNext = end + 1;
    codesSinceClear = 0;
  };
  auto put = [&](int code) {
    out.write(code, width);
    if (codesSinceClear++ == 0) return;
    if (decoderNext < kMaxCodes && ++decoderNext == (1 << width) && width < 12) ++width;
  };

  reset();
  out.write(clear, width);
  int current = pixels.front();
  for (size_t i = 1; i < pixels.size(); ++i) {
    const uint8_t p = pixels[i];
    if (table[current][p] >= 0) {
      current = table[current][p];
      continue;
    }
    put(current);
    table[current][p] = int16_t(nextEntry++);
    if (nextEntry == kMaxCodes) {
      out.write(clear, width);
      reset();
    }
    current = p;
  }
  put(current);
  out.write(end, width);
  return out.finish();
}

void put16(QByteArray& b, int v) {
  b.push_back(char(v & 0xFF));
  b.push_back(char((v >> 8) & 0xFF));
}

}  // namespace

QImage gifRendition(const QImage& image, QColor matte) {
  QImage flat = flatten(image, matte);
  reduceColours(flat, hasTransparency(flat));
  return flat;
}

QByteArray encodeGif(const QImage& image, QColor matte) {
  const QImage flat = gifRendition(image, matte);
  Indexed indexed = index(flat);

  int tableBits = 1;  // the colour table holds 2^tableBits entries
  while ((1 << tableBits) < int(indexed.palette.size())) ++tableBits;
  indexed.palette.resize(size_t(1) << tableBits, qRgb(0, 0, 0));
  const int minCodeSize = std::max(2, tableBits);

  QByteArray gif("GIF89a");
  put16(gif, flat.width());
  put16(gif, flat.height());
  gif.push_back(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
  gif.push_back(char(0));  // background colour index
  gif.push_back(char(0));  // square pixels
  for (QRgb c : indexed.palette) {
    gif.push_back(char(qRed(c)));
    gif.push_back(char(qGreen(c)));
    gif.push_back(char(qBlue(c)));
  }
  if (indexed.transparent) {
    // Graphic control extension: colour 0 is transparent.
    gif.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
  }
  gif.push_back(char(0x2C));
  put16(gif, 0);
  put16(gif, 0);
  put16(gif, flat.width());
  put16(gif, flat.height());
  gif.push_back(char(0));  // no local table, not interlaced

  gif.push_back(char(minCodeSize));
  const QByteArray data = compress(indexed.pixels, minCodeSize);
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const qsizetype n = std::min<qsizetype>(255, data.size() - at);
    gif.push_back(char(n));
    gif.append(data.constData() + at, n);
  }
  gif.push_back(char(0));
  gif.push_back(char(0x3B));
  return gif;
}

bool writeGif(const QImage& image, QColor matte, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray gif = encodeGif(image, matte);
  return file.write(gif) == gif.size() && file.flush();
}

}  // namespace zp::pictures
