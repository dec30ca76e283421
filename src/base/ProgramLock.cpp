#include "base/ProgramLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"

namespace zp {
namespace {

bool cannotWrite(int error) { return error == EROFS || error == EACCES || error == EPERM; }

// The process id the holder wrote, and the name of its program as the
// system knows it; both only for messages.
void readHolder(LockAttempt& attempt) {
  const std::string text = readSmallFile(ProgramLock::path(), 64);
  try {
    attempt.holder = std::stol(text);
  } catch (...) {
    return;
  }
  std::string name = readSmallFile("/proc/" + std::to_string(attempt.holder) + "/comm", 64);
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  attempt.holderName = name;
}

}  // namespace

std::string ProgramLock::path() { return programFolder() + "/zorvik-pelrin.lock"; }

LockAttempt ProgramLock::take() {
  LockAttempt attempt;
  bool readOnly = false;
  int fd = ::open(path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && cannotWrite(errno)) {
    readOnly = true;
    fd = ::open(path().c_str(), O_RDONLY | O_CLOEXEC);  // flock needs no write access
  }
  if (fd < 0) {
    attempt.refusal = readOnly ? LockRefusal::readOnly : LockRefusal::held;
    return attempt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    attempt.refusal = LockRefusal::held;
    readHolder(attempt);
    return attempt;
  }
  if (!readOnly) {
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
  }
  attempt.lock = std::unique_ptr<ProgramLock>(new ProgramLock(fd, readOnly));
  // A folder whose lock file is writable may still refuse new files.
  if (readOnly || !dataFolderWritable()) attempt.refusal = LockRefusal::readOnly;
  return attempt;
}

std::unique_ptr<ProgramLock> ProgramLock::tryTake() {
  LockAttempt attempt = take();
  if (attempt.refusal != LockRefusal::none) return nullptr;
  return std::move(attempt.lock);
}

ProgramLock::~ProgramLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace zp
