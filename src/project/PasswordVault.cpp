#include "project/PasswordVault.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace zp {

namespace {

constexpr int kBase64 = sodium_base64_VARIANT_ORIGINAL;
constexpr size_t kNonce = crypto_secretbox_NONCEBYTES;
constexpr size_t kMac = crypto_secretbox_MACBYTES;

// sodium_init is itself safe to call from several threads, but once is
// enough; a function-local static gives that without a lock of our own.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The key in memory, wiped however the function holding it ends.
struct SecretKey {
  unsigned char bytes[crypto_secretbox_KEYBYTES];
  SecretKey() = default;
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
};

enum class KeyRead { ok, missing, unusable };

bool readExactly(int fd, unsigned char* out, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool writeExactly(int fd, const unsigned char* in, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, in + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

KeyRead readKey(const std::string& path, SecretKey& key) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? KeyRead::missing : KeyRead::unusable;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_size == static_cast<off_t>(sizeof key.bytes) &&
            readExactly(fd, key.bytes, sizeof key.bytes);
  ::close(fd);
  return ok ? KeyRead::ok : KeyRead::unusable;
}

// Creates every missing folder of dir with mode 0700; true when dir then
// is a folder.
bool makeFolders(const std::string& dir) {
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0) {
      ::chmod(part.c_str(), 0700);  // the umask may have taken owner bits
    } else if (errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes a new random key under a temporary name and links it into place,
// so that no reader ever sees a half-written key. When another process was
// quicker, its key is taken instead.
bool createKey(const std::string& path, SecretKey& key) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  if (!dir.empty() && !makeFolders(dir)) return false;
  std::string temp = path + ".XXXXXX";
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  randombytes_buf(key.bytes, sizeof key.bytes);
  bool written =
      ::fchmod(fd, 0600) == 0 && writeExactly(fd, key.bytes, sizeof key.bytes) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  int linked = written ? ::link(temp.c_str(), path.c_str()) : -1;
  int linkError = errno;
  ::unlink(temp.c_str());
  if (linked == 0) return true;
  sodium_memzero(key.bytes, sizeof key.bytes);
  return written && linkError == EEXIST && readKey(path, key) == KeyRead::ok;
}

}  // namespace

PasswordVault::PasswordVault(std::string keyPath) : keyPath_(std::move(keyPath)) {}

PasswordVault& PasswordVault::forCurrentUser() {
  static PasswordVault vault(defaultKeyPath());
  return vault;
}

std::string PasswordVault::defaultKeyPath() {
  // Relative values are ignored, as the XDG base directory rules ask.
  auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
  std::string base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config)) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); absolute(home)) {
    base = std::string(home) + "/.config";
  } else {
    return {};
  }
  return base + "/zorvik-pelrin/password.key";
}

std::optional<std::string> PasswordVault::tryProtect(std::string_view plain) {
  if (plain.empty()) return std::string();
  if (!sodiumReady() || keyPath_.empty()) return std::nullopt;
  SecretKey key;
  KeyRead state = readKey(keyPath_, key);
  if (state == KeyRead::unusable) return std::nullopt;
  if (state == KeyRead::missing && !createKey(keyPath_, key)) return std::nullopt;

  std::vector<unsigned char> box(kNonce + kMac + plain.size());
  randombytes_buf(box.data(), kNonce);
  crypto_secretbox_easy(box.data() + kNonce, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), box.data(), key.bytes);

  std::string text(sodium_base64_ENCODED_LEN(box.size(), kBase64), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64);
  text.pop_back();  // the terminating NUL the encoder writes
  return std::string(kMarker) + text;
}

std::string PasswordVault::protect(std::string_view plain) {
  return tryProtect(plain).value_or(std::string());
}

std::string PasswordVault::reveal(std::string_view stored) const {
  if (!stored.starts_with(kMarker)) return std::string(stored);
  std::string_view text = stored.substr(kMarker.size());
  if (!sodiumReady()) return {};

  // One spare byte: the decoder wants a buffer even for an empty text.
  std::vector<unsigned char> box(text.size() / 4 * 3 + 3 + 1);
  size_t length = 0;
  // No characters to ignore and no end pointer: anything but one clean,
  // padded base64 text is refused.
  if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length, nullptr,
                        kBase64) != 0 ||
      length < kNonce + kMac) {
    return {};
  }
  SecretKey key;
  if (readKey(keyPath_, key) != KeyRead::ok) return {};
  std::string plain(length - kNonce - kMac, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 box.data() + kNonce, length - kNonce, box.data(),
                                 key.bytes) != 0) {
    return {};
  }
  return plain;
}

}  // namespace zp
