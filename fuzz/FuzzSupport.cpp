/*
 * Keeps one scratch folder per process, made on first use through a function-local static and
 * removed by its destructor at normal exit. Writes each input to a single reused file in that
 * folder, and reports a failed property on stderr before aborting.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zp::fuzz {
namespace {

struct Scratch {
  std::string path;
  Scratch() {
    // /dev/shm is preferred when it exists, since it is memory-backed. The pid in the folder name
    // keeps parallel fuzzing processes apart.
    std::filesystem::path root = std::filesystem::exists("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    path = (root / ("zp-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void printEscaped(std::string_view text) {
  constexpr size_t kShown = 2000;
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // Printable ASCII passes through unchanged; every other byte, and the backslash itself, is
    // printed as \xNN. For example, a newline prints as \x0A, and a real backslash prints as \x5C,
    // so it can't be mistaken for the start of an escape.
    if (c >= 0x20 && c < 0x7F && c != '\\')
      std::fputc(c, stderr);
    else
      std::fprintf(stderr, "\\x%02X", c);
  }
  if (text.size() > kShown) std::fprintf(stderr, "... (%zu bytes)", text.size());
  std::fputc('\n', stderr);
}

}  // namespace

const std::string& scratchFolder() {
  static Scratch scratch;
  return scratch.path;
}

const std::string& inputAsFile(std::string_view bytes) {
  static const std::string path = scratchFolder() + "/input";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "\n*** %s\n", what);
  printEscaped(text);
  std::abort();
}

void fail(const char* what, std::string_view text, std::string_view other) {
  std::fprintf(stderr, "\n*** %s\n", what);
  printEscaped(text);
  std::fprintf(stderr, "*** versus\n");
  printEscaped(other);
  std::abort();
}

}  // namespace zp::fuzz
