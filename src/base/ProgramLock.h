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

class ProgramLock;

// Why the lock was not given.
enum class LockRefusal {
  none,
  held,      // another process holds it
  readOnly,  // the folder cannot be written: nothing could be kept anyway
};

struct LockAttempt {
  std::unique_ptr<ProgramLock> lock;  // set when taken
  LockRefusal refusal = LockRefusal::none;
  long holder = 0;         // the holder's process id when held and known
  std::string holderName;  // its program's name ("zorvik-pelrin", …) when known
};

class ProgramLock {
 public:
  // The lock of the program folder. On a folder that cannot be written the
  // lock may still be taken (then readOnly() says so), so that a window on
  // such a folder stays the one window of it.
  static LockAttempt take();
  // take's lock, or nullptr; for callers that need no reason.
  static std::unique_ptr<ProgramLock> tryTake();
  ~ProgramLock();
  ProgramLock(const ProgramLock&) = delete;
  ProgramLock& operator=(const ProgramLock&) = delete;

  // True when the lock file could only be opened for reading.
  bool readOnly() const { return readOnly_; }

  // The lock file's path.
  static std::string path();

 private:
  ProgramLock(int fd, bool readOnly) : fd_(fd), readOnly_(readOnly) {}
  int fd_;
  bool readOnly_;
};

}  // namespace zp
