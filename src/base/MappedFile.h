#pragma once
// A whole file mapped read-only into memory: its bytes read where they lie
// in the system's page cache, without a copy of the file in the process's
// own memory (the companion's parse of a large feed file). A file cut short
// by another process while it is mapped ends this one (SIGBUS): it is for
// files nobody writes meanwhile.
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class MappedFile {
 public:
  // The regular file at path mapped whole, or nullopt when it cannot be
  // opened or mapped, or is empty (no mapping has no bytes): the caller
  // reads it the ordinary way then, which says why.
  static std::optional<MappedFile> open(const std::string& path);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) = delete;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {data_, size_}; }

 private:
  MappedFile(const char* data, std::size_t size) : data_(data), size_(size) {}

  const char* data_;
  std::size_t size_;
};

}  // namespace zp
