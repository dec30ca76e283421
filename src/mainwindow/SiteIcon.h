#pragma once
// A site's icon as a picture for the tree: the bytes kept beside a channel's
// cache file decoded by the image formats Qt reads here (PNG, ICO, GIF, JPEG,
// SVG). Safe on any thread: it makes QImages only.
#include <QImage>
#include <string_view>

namespace zp {

// The picture, square, size x size pixels; a null image when the bytes are
// none of those formats.
QImage decodeSiteIcon(std::string_view bytes, int size = 32);

}  // namespace zp
