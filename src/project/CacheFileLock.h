#pragma once
// One writer at a time per cache file within the program: the refresh of
// many channels writes cache files from worker threads while the window
// writes read states, and each read-modify-write must see the other's result.
#include <memory>
#include <mutex>
#include <string>

namespace zp {

class CacheFileLock {
 public:
  // Waits until no other thread holds the file at path, then holds it.
  explicit CacheFileLock(const std::string& path);
  ~CacheFileLock();
  CacheFileLock(const CacheFileLock&) = delete;
  CacheFileLock& operator=(const CacheFileLock&) = delete;

 private:
  std::shared_ptr<std::mutex> mutex_;
};

}  // namespace zp
