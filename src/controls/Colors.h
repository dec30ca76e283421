#pragma once
// Colours are kept as 0x00BBGGRR values, red in the low byte, as they are stored.
#include <QColor>
#include <cstdint>

namespace zp {

inline QColor toQColor(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}
inline uint32_t fromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

}  // namespace zp
