#pragma once
// The program's data files are read and written through one FileSystem: the
// real one on POSIX calls, or one a test installs to make chosen operations
// fail as a full disk, a read-only folder or a failing disk would. The file
// helpers (base/FileHelpers.h), the cache files' stamps and the clean-up of
// the program folder are written on it; each operation gives the system's
// error, or none. Five go around it with calls of their own: the password
// key (outside the program folder, kept by project/PasswordVault), the
// program's lock file (a lock needs a real descriptor), the peek at the
// head of a cache file for its site's address (a read of a few kilobytes),
// the row cache's read marks rewritten in place (project/RowCache: a
// failure there leaves a row cache that is ignored, never wrong rows) and
// the companion's parse of a feed file, which maps it (base/MappedFile.h)
// and reads it through the file helpers when it cannot.
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zp {

// What stat says of a path.
struct FileInfo {
  bool regular = false;  // a regular file (not a folder, not a device)
  long long size = 0;
  long long mtimeNs = 0;  // modification time, nanoseconds since 1970
};

// A new file open for writing, as FileSystem::createTemporary made it.
class WritableFile {
 public:
  virtual ~WritableFile() = default;  // closes the file when close was not called
  // Writes all of bytes after what was written before.
  virtual std::error_code append(std::string_view bytes) = 0;
  // Flushes what was written to the disk.
  virtual std::error_code sync() = 0;
  virtual std::error_code close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Creates a new file named path + "." + six letters or digits (in path's
  // folder, so that a rename over path stays on one disk) with mode 0644
  // less the umask, and opens it for writing; name receives its path.
  virtual std::error_code createTemporary(const std::string& path, std::string& name,
                                          std::unique_ptr<WritableFile>& file) = 0;
  // Reads the whole regular file at path into out.
  virtual std::error_code read(const std::string& path, std::string& out) = 0;
  // Replaces to with from in one step.
  virtual std::error_code rename(const std::string& from, const std::string& to) = 0;
  virtual std::error_code remove(const std::string& path) = 0;
  virtual std::error_code stat(const std::string& path, FileInfo& info) = 0;
  // The names of the entries in folder, without "." and "..".
  virtual std::error_code list(const std::string& folder, std::vector<std::string>& names) = 0;
};

// The file system every helper uses: the real one unless another is installed.
FileSystem& fileSystem();
// Makes fs the file system of the whole process, nullptr the real one again;
// returns the one installed before (nullptr: the real one). For tests, before
// any thread that touches files starts or after every such thread ended.
FileSystem* installFileSystem(FileSystem* fs);
// The real file system, on POSIX calls.
FileSystem& posixFileSystem();

}  // namespace zp
