/*
 * Keeps the process-wide file system in one atomic pointer: null means the POSIX one, and
 * installing returns the pointer it replaced.
 */
#include "base/FileSystem.h"

#include <atomic>

namespace zp {
namespace {

std::atomic<FileSystem*>& installed() {
  static std::atomic<FileSystem*> fs{nullptr};
  return fs;
}

}  // namespace

FileSystem& fileSystem() {
  FileSystem* fs = installed().load(std::memory_order_acquire);
  return fs ? *fs : posixFileSystem();
}

FileSystem* installFileSystem(FileSystem* fs) {
  return installed().exchange(fs, std::memory_order_acq_rel);
}

}  // namespace zp
