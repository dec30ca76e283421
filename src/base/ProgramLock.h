#pragma once
// One program per program folder: the window and every command-line command
// that writes hold the lock file "zorvik-pelrin.lock" in the program folder
// while they run, so that two of them never overwrite each other's edits.
//
// The lock is an flock(2) on that file, which the system releases when its
// holder ends in any way: the lock of a program that crashed or was killed
// is simply taken by the next one. The file holds the holder's process id,
// for messages only.
#include <memory>
#include <string>

namespace zp {

class ProgramLock {
 public:
  // The lock of the program folder, or nullptr when another process holds it
  // (or the folder cannot hold a lock file).
  static std::unique_ptr<ProgramLock> tryTake();
  ~ProgramLock();
  ProgramLock(const ProgramLock&) = delete;
  ProgramLock& operator=(const ProgramLock&) = delete;

  // The lock file's path.
  static std::string path();

 private:
  explicit ProgramLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zp
