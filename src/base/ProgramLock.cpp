#include "base/ProgramLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/DataLocations.h"

namespace zp {

std::string ProgramLock::path() { return programFolder() + "/zorvik-pelrin.lock"; }

std::unique_ptr<ProgramLock> ProgramLock::tryTake() {
  int fd = ::open(path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return std::unique_ptr<ProgramLock>(new ProgramLock(fd));
}

ProgramLock::~ProgramLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace zp
