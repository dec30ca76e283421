/*
 * Builds a path's stamp from stat; failure or a non-regular file gives size -1.
 */
#include "base/FileStamp.h"

#include "base/FileSystem.h"

namespace zp {

FileStamp FileStamp::of(const std::string& path) {
  FileInfo info;
  if (fileSystem().stat(path, info) || !info.regular) return {};
  return {info.size, info.mtimeNs};
}

}  // namespace zp
