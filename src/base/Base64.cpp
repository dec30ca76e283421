/*
 * Base64 decoding and encoding through libsodium, started once per process on first use; decoding
 * gives nullopt and encoding throws when it cannot start.
 */
#include "base/Base64.h"

#include <sodium.h>

#include <stdexcept>

namespace zp {

namespace {

bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<std::string> decodeBase64(std::string_view text) {
  if (!sodiumReady()) return std::nullopt;
  for (int variant : {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING}) {
    // Room for either variant, since 8 characters decode to at most 6 bytes and get 9; the padded
    // variant is tried first, then the unpadded one.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    const char* end = nullptr;
    // Only a text read to its very end counts, so trailing bytes that are not base64 make the
    // variant fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), " \t\r\n", &length, &end, variant) == 0 &&
        end == text.data() + text.size()) {
      out.resize(length);
      return out;
    }
  }
  return std::nullopt;
}

std::string encodeBase64(std::string_view bytes) {
  if (!sodiumReady()) throw std::runtime_error("libsodium cannot start");
  constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), kVariant);
  // ENCODED_LEN counts that zero: 3 bytes give 5, and 4 characters are kept.
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

}  // namespace zp
