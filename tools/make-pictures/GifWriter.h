#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace zp::pictures {

// Encodes `image` as a single-frame GIF89a with one global colour table and LZW data.
// Qt reads GIF but has no writer, and the news page asks for GIF files.
//
// Pixels with alpha below 128 become the transparent colour; the others are blended onto
// `matte` (the colour the picture will stand on) and lose their alpha, since GIF has only
// on/off transparency. When more than the 256 palette entries would be needed, the colours
// are rounded to fewer bits per channel until they fit, so soft gradients lose steps but
// never turn into a dither pattern. `image` must not be null.
QByteArray encodeGif(const QImage& image, QColor matte);

// The picture encodeGif stores, before encoding: what a correct GIF reader must give back
// pixel for pixel (transparent pixels as 0x00000000, the others opaque). Format ARGB32.
QImage gifRendition(const QImage& image, QColor matte);

// Writes encodeGif(image, matte) to `path`. Returns false when the file cannot be written.
bool writeGif(const QImage& image, QColor matte, const QString& path);

}  // namespace zp::pictures
