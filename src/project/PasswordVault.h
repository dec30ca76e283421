#pragma once
// Protection of the channel passwords kept in the project file.
//
// A password is sealed with libsodium's crypto_secretbox under a random key
// of this user, kept in a key file that only the user can read. The stored
// form is kMarker followed by base64 (original alphabet, padded) of
// nonce || ciphertext: printable ASCII without line breaks, so it fits in the
// project file as it is. Whoever can read the key file can open the
// passwords; the protection is against the project file travelling without
// it (copied, shared, backed up).
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class PasswordVault {
 public:
  // Prefix that tells a protected value from a plain password.
  static constexpr std::string_view kMarker = "zp-secretbox:v1:";

  // Uses the key file at keyPath. Nothing is touched until protect creates
  // the file on first use. An empty path makes every protection fail and
  // every protected value open to "".
  explicit PasswordVault(std::string keyPath);

  // The vault of the current user, on defaultKeyPath() as it was at the
  // first call; created on that call and kept for the rest of the process.
  static PasswordVault& forCurrentUser();
  // $XDG_CONFIG_HOME/zorvik-pelrin/password.key when that variable holds an
  // absolute path, else $HOME/.config/zorvik-pelrin/password.key; "" when
  // neither variable is usable.
  static std::string defaultKeyPath();

  const std::string& keyPath() const { return keyPath_; }

  // The stored form of plain. An empty password stays "" (no marker, no key
  // needed). When there is no usable key the password is never written in
  // the clear: the result is nullopt. A missing key file is created first
  // (missing folders with mode 0700, the file with 0600, 32 random bytes);
  // an existing key file of the wrong size or that cannot be read is left
  // as it is and the protection fails. Each call uses a fresh nonce, so the
  // same password gives a different text every time.
  std::optional<std::string> tryProtect(std::string_view plain);
  // tryProtect, with a failure given as "": the password is then lost at
  // the next save and has to be typed again, rather than stored readable.
  std::string protect(std::string_view plain);

  // The plain password of a stored value. A value without kMarker is a
  // plain password from an older file and comes back as it is. A protected
  // value that cannot be opened for any reason (no key file, another key,
  // damaged or truncated text) gives "". Never creates the key file.
  std::string reveal(std::string_view stored) const;

 private:
  std::string keyPath_;
};

}  // namespace zp
