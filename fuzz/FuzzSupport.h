#pragma once
// What the harnesses share: a scratch folder of their own, a way to hand the
// input to readers that take a path, and a loud stop when a property fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace zp::fuzz {

// A folder made once per process below /dev/shm (or the temporary folder),
// and removed when the process ends normally.
const std::string& scratchFolder();

// Writes the input to a file in scratchFolder() and returns its path; the same
// path every time, so a run leaves one file behind at most.
const std::string& inputAsFile(std::string_view bytes);

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Ends the run as a crash, so libFuzzer keeps the input, after printing what
// went wrong and the texts involved (escaped, cut to a readable length).
[[noreturn]] void fail(const char* what, std::string_view text);
[[noreturn]] void fail(const char* what, std::string_view text, std::string_view other);

}  // namespace zp::fuzz
