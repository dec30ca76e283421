// The real file system: POSIX calls, each failure as its errno.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/FileSystem.h"

namespace zp {
namespace {

// Reads errno, so it must run right after the failing call and before anything else that may set
// errno.
std::error_code lastError() { return {errno, std::generic_category()}; }

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  // Closes only when close() was not called, because close() sets fd_ to -1 first.
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::error_code append(std::string_view bytes) override {
    // write may take fewer bytes than asked, so the loop writes the rest. An interrupted write is
    // retried, and a write of zero bytes is reported as io_error so the loop cannot spin.
    for (size_t done = 0; done < bytes.size();) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return lastError();
      if (n == 0) return std::make_error_code(std::errc::io_error);
      done += static_cast<size_t>(n);
    }
    return {};
  }

  std::error_code sync() override { return ::fsync(fd_) == 0 ? std::error_code() : lastError(); }

  std::error_code close() override {
    const int fd = fd_;
    fd_ = -1;
    // Linux frees the descriptor even when close reports an error: never again.
    return ::close(fd) == 0 ? std::error_code() : lastError();
  }

 private:
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  std::error_code createTemporary(const std::string& path, std::string& name,
                                  std::unique_ptr<WritableFile>& file) override {
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the six X's in temp's own buffer, so temp becomes the new file's name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return lastError();
    // mkstemp gives 0600; a saved file is as readable as one made by open.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting it, so it was set and put back at once; with umask 022
    // the file gets 0644.
    if (::fchmod(fd, 0644 & ~mask) != 0) {
      // The error is taken before close and unlink can change errno, and the half-made file is
      // removed, so name and file stay untouched.
      const std::error_code error = lastError();
      ::close(fd);
      ::unlink(temp.c_str());
      return error;
    }
    name = std::move(temp);
    file = std::make_unique<PosixWritableFile>(fd);
    return {};
  }

  std::error_code read(const std::string& path, std::string& out) override {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lastError();
    std::error_code error;
    struct stat st {};
    // A folder gives is_a_directory and any other non-regular file gives invalid_argument; for a
    // regular file the size only reserves room.
    if (::fstat(fd, &st) != 0)
      error = lastError();
    else if (!S_ISREG(st.st_mode))
      error = std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                       : std::errc::invalid_argument);
    else
      out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    // Reads until read returns 0 instead of stopping at st_size, so a file whose size changed
    // meanwhile is still read to its end.
    while (!error) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = lastError();
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // On any failure out is left empty, never holding part of a file.
    if (error) out.clear();
    return error;
  }

  std::error_code rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
  }

  std::error_code remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
  }

  std::error_code stat(const std::string& path, FileInfo& info) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return lastError();
    info.regular = S_ISREG(st.st_mode);
    info.size = static_cast<long long>(st.st_size);
    // Joins whole seconds and nanoseconds: 2 s and 5 ns give 2000000005.
    info.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    return {};
  }

  std::error_code list(const std::string& folder, std::vector<std::string>& names) override {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return lastError();
    std::error_code error;
    for (;;) {
      errno = 0;  // readdir's end and its failure differ only in errno
      const dirent* entry = ::readdir(dir);
      if (!entry) {
        // A null entry with errno 0 is the folder's end; with errno set, names keeps the entries
        // read before the failure.
        if (errno) error = lastError();
        break;
      }
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return error;
  }
};

}  // namespace

FileSystem& posixFileSystem() {
  // Built on first use; a function-local static is initialised once even when threads race to it.
  static PosixFileSystem fs;
  return fs;
}

}  // namespace zp
