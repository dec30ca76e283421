#include "project/CacheFileLock.h"

#include <map>

namespace zp {
namespace {

std::shared_ptr<std::mutex> mutexFor(const std::string& path) {
  static std::mutex registryMutex;
  static std::map<std::string, std::weak_ptr<std::mutex>> registry;
  std::lock_guard lock(registryMutex);
  std::shared_ptr<std::mutex> m = registry[path].lock();
  if (!m) {
    m = std::make_shared<std::mutex>();
    registry[path] = m;
  }
  // Forget files nobody holds, so the table does not grow with every path.
  for (auto it = registry.begin(); it != registry.end();)
    it = it->second.expired() ? registry.erase(it) : std::next(it);
  return m;
}

}  // namespace

CacheFileLock::CacheFileLock(const std::string& path) : mutex_(mutexFor(path)) { mutex_->lock(); }

CacheFileLock::~CacheFileLock() { mutex_->unlock(); }

}  // namespace zp
