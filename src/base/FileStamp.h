#pragma once
// A file's size and modification time: what tells a derived file (a side
// file, the search index) whether the file it was made from changed since.
#include <string>

namespace zp {

// size -1 when the file does not exist or is no regular file.
struct FileStamp {
  long long size = -1;
  long long mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
  static FileStamp of(const std::string& path);
};

}  // namespace zp
